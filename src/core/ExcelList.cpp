#include "core/ExcelList.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include "core/ConfApp.h"
#include "core/ExcelApplication.h"
#include "core/UiText.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/Sheet.h"

namespace {

// The busy cursor while a long export or import runs.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs its own restore; the destructor
    // does that on every way out of the scope.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

QString ExportPathFor(const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return chosen;
    // One letter completes the ending: "list.xls" becomes "list.xlsx", while "list" takes the full
    // ending below.
    if (chosen.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return chosen + QStringLiteral("x");
    return chosen + QStringLiteral(".xlsx");
}

bool ExportList(QWidget* owner, const QStringList& titles, const QList<QStringList>& rows, int nColumns) {
    QWidget* window = owner ? owner->window() : nullptr;
    const QString chosen = ui::GetSaveFileName(
        window, QString(), QString(), QStringLiteral("%1 (*.xlsx)").arg(ReadUiText("Texts", "FilterXlsx")));
    if (chosen.isEmpty())
        return false;
    const QString path = ExportPathFor(chosen);
    // The file dialog asked about the name chosen; a changed name is asked about here.
    if (path != chosen && QFileInfo::exists(path) &&
        ui::MessageBox(window, ui::OverwriteQuestion(QFileInfo(path).fileName()), ui::ApplicationTitle(),
                       ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return false;

    CExcelApplication app;
    if (!app.CreateDispatch(QStringLiteral("Excel.Application"))) {
        ui::MessageBox(window, ExcelStartFailedText(), QStringLiteral("ERROR"), ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    BusyCursor busy;
    CExcelWorkbooks books = app.GetWorkbooks();
    CExcelWorkbook book = books.Add(theApp.AppPath(QStringLiteral("/System/test.xlsx")));
    CExcelWorksheet sheet = book.GetWorksheets().GetItem(QStringLiteral("Sheet1"));
    if (!sheet.IsValid()) {
        // The template is the engine of the export: without it nothing can be written.
        ui::MessageBox(window, ExcelStartFailedText() + QStringLiteral("\n") + book.LastError(),
                       QStringLiteral("ERROR"), ui::MB_OK | ui::MB_ICONERROR);
        book.Close(0, 0, 0);
        books.Close();
        app.Quit();
        return false;
    }
    CExcelRange cells = sheet.GetCells();
    for (int c = 1; c <= nColumns; ++c)
        cells.SetItem(1, c, c <= titles.size() ? titles[c - 1] : QString());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 1; c <= nColumns; ++c)
            cells.SetItem(r + 2, c, c <= rows[r].size() ? rows[r][c - 1] : QString());
    cells.SetHorizontalAlignment(CExcelRange::xlLeft);
    app.SetVisible(false);
    const bool saved = book.SaveCopyAs(path);
    if (!saved)
        ui::MessageBox(window, ReadUiText("Texts", "MsgSaveFailed") + QStringLiteral("\n") + book.LastError(),
                       ui::ApplicationTitle(), ui::MB_OK | ui::MB_ICONERROR);
    book.Close(0, 0, 0);
    app.Quit();
    return saved;
}

int ReadRow(const CExcelWorksheet& sheet, int row, int firstCol, int lastCol, QStringList* texts) {
    // Emptied first, so an invalid range returns 0 with no texts left from an earlier row.
    texts->clear();
    const CExcelRange range =
        sheet.GetRange(workbook::CellName(row, firstCol), workbook::CellName(row, lastCol));
    if (!range.IsValid())
        return 0;
    const QVariant value = range.GetValue2();
    // A bare string is taken as the single text. Otherwise the value is read as a list of rows,
    // each a list of cells: columns 1 to 3 give one inner list, and its three cells are appended
    // from left to right.
    if (value.typeId() == QMetaType::QString) {
        *texts << value.toString();
        return 1;
    }
    for (const QVariant& r : value.toList())
        for (const QVariant& cell : r.toList())
            *texts << cell.toString();
    return 1;
}

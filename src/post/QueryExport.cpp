/*
 * Routes a list export through one replaceable function, which starts out as ExportList.
 */
#include "post/QueryExport.h"

#include <QWidget>
#include <utility>

#include "core/ExcelList.h"
#include "platform/ui/MessageBox.h"

namespace {

QueryListExport& Current() {
    // Built on first call, so a replacement set during static initialisation works too.
    static QueryListExport exportList = &ExportList;
    return exportList;
}

} // namespace

QueryListExport SetQueryListExport(QueryListExport exportList) {
    return std::exchange(Current(), std::move(exportList));
}

bool ExportQueryList(QWidget* owner, const QStringList& titles, const QList<QStringList>& rows,
                     int nColumns) {
    // Calling an empty std::function would throw, hence the test first.
    if (!Current()) {
        ui::MessageBox(owner ? owner->window() : nullptr, QStringLiteral("Create Excel Service Failed!"),
                       QStringLiteral("ERROR"), ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    return Current()(owner, titles, rows, nColumns);
}

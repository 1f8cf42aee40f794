// The delegate page driven through its controls: the list and fields, add, modify,
// delete, clear, search, navigation and photos, checked in the meeting's database.
#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QSet>

#include "DelegateFixture.h"
#include "core/DbConnection.h"
#include "platform/ui/MessageBox.h"
#include "support/DbHolder.h"

using namespace delegatetest;

namespace {

TEST_F(DelegatePage, StartsAsThePreparationDialogShowsIt) {
    CListCtrlCl& list = m_page->m_list;
    // The page is a child widget, so the geometry below is relative to its parent.
    EXPECT_FALSE(m_page->isWindow());
    EXPECT_EQ(m_page->geometry(), QRect(205, 40, 810, 655));
    EXPECT_EQ(list.geometry(), QRect(0, 15, 215, 542));
    ASSERT_EQ(list.GetColumnCount(), 10);
    const int widths[10] = {50, 110, 50, 50, 80, 80, 120, 120, 80, 60};
    for (int c = 0; c < 10; ++c) {
        // Columns count from 0 but the text keys from 1, so column 0 takes LstText1 and column 9
        // takes LstText10.
        EXPECT_EQ(list.GetHeaderCtrl()->m_headings.value(c), T(("LstText" + std::to_string(c + 1)).c_str()));
        EXPECT_EQ(list.GetColumnWidth(c), widths[c]);
    }
    EXPECT_EQ(m_page->m_pSex->count(), 2);
    EXPECT_EQ(m_page->m_pSex->currentText(), T("cbSex1"));
    // No search field is chosen at the start; a lookup in this state only shows a message.
    EXPECT_EQ(m_page->m_pLookField->currentIndex(), -1);
    EXPECT_FALSE(m_page->m_btnEdit.isEnabled());
    EXPECT_FALSE(m_page->m_btnDelete.isEnabled());
    EXPECT_FALSE(m_page->m_btnClear.isEnabled()); // no rows
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("0"));
    // Every control has a name for assistive technology.
    for (QWidget* w : m_page->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            w == &m_page->m_list || w == &m_page->m_photo) {
            if (w->parentWidget() != m_page)
                continue; // the inner parts of a combo box or list
            // Qt keeps and owns this interface, so it must not be deleted here.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&m_page->m_btnNext)->text(QAccessible::Name),
              T("BtnNext"));
    // An edit field has no text of its own to be named by, so it carries the text of its label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m_page->m_pFields[1])->text(QAccessible::Name),
              T("IDC_STATIC_NAMEINFO"));
}

// The unit number is judged by its value and not by its spelling: "", "0" and "000" are refused
// like a missing name, while 251 and 999 are over the limit and get a different message. An
// accepted number is stored without leading zeros, so "007" becomes "7", and the check for
// duplicates then finds it however it is typed.
TEST_F(DelegatePage, AddChecksTheFieldsAndStoresTheUnitNumberAsItsValue) {
    const struct {
        const char* cellNo;
        const char* name;
        const char* message;
    } refused[] = {
        {"", "张三", "MsgClewNew1"}, {"0", "张三", "MsgClewNew1"},   {"000", "张三", "MsgClewNew1"},
        {"5", "", "MsgClewNew1"},    {"251", "张三", "MsgClewNew2"}, {"999", "张三", "MsgClewNew2"},
    };
    for (const auto& r : refused) {
        // Emptied for each case, so the count of 1 below belongs to this click and not to an
        // earlier refusal.
        m_boxes.Clear();
        Fill(QString::fromUtf8(r.cellNo), QString::fromUtf8(r.name));
        Click(m_page->m_btnNew);
        ASSERT_EQ(m_boxes.Count(), 1) << r.cellNo;
        EXPECT_EQ(m_boxes.Boxes()[0].text, T(r.message)) << r.cellNo;
        EXPECT_EQ(m_boxes.Boxes()[0].caption, T("clew"));
        // Stored() reads the meeting's database, so this proves that a refused add left nothing
        // behind.
        EXPECT_EQ(Stored().m_listCellNo.size(), 0) << r.cellNo;
    }

    // The last argument is the index in the sex list: 1 is the second entry, which is stored as
    // its text cbSex2.
    Add(QStringLiteral("007"), QStringLiteral("张三"), 1);
    CEmployeesSet set = Stored();
    ASSERT_EQ(set.m_listCellNo, QStringList{QStringLiteral("7")});
    EXPECT_EQ(set.m_listEmpName[0], QStringLiteral("张三"));
    EXPECT_EQ(set.m_listEmpSex[0], T("cbSex2"));
    EXPECT_EQ(set.m_listSeatNo[0], QString());
    EXPECT_EQ(set.m_listdelegacy[0], QStringLiteral("张三-6"));
    EXPECT_EQ(ListColumn(0), QStringList{QStringLiteral("7")});
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("1"));
    for (QLineEdit* f : m_page->m_pFields)
        EXPECT_TRUE(f->text().isEmpty()); // emptied; the sex list keeps its choice
    EXPECT_EQ(m_page->m_pSex->currentIndex(), 1);
    EXPECT_TRUE(m_page->m_btnClear.isEnabled());

    // The same unit again, typed another way.
    m_boxes.Clear();
    Fill(QStringLiteral("7"), QStringLiteral("李四"));
    Click(m_page->m_btnNew);
    EXPECT_EQ(LastBox(), T("MsgClewNew3"));
    EXPECT_EQ(Stored().m_listCellNo.size(), 1);

    // The unit number field keeps only digits, at most three.
    Field(0)->clear();
    Field(0)->setFocus();
    // Sent as key strokes so that the field judges the characters one by one. The letters, the
    // dash and the space are dropped, leaving 1, 2, 5 and 9; the 9 would be a fourth digit and is
    // dropped as well.
    QTest::keyClicks(Field(0), QStringLiteral("1a-2 5x9"));
    EXPECT_EQ(Field(0)->text(), QStringLiteral("125"));
}

// Modify finds its row by m_strSelCellNo, the number of the delegate on view, and takes the number
// in the field as the new value. That number has to be kept in step after a save; otherwise the
// next modify would look for a delegate that no longer has it.
TEST_F(DelegatePage, ModifySavesOverTheDelegateShownAndTheSelectionFollows) {
    Add(QStringLiteral("1"), QStringLiteral("甲"));
    Add(QStringLiteral("2"), QStringLiteral("乙"));
    Add(QStringLiteral("3"), QStringLiteral("丙"));
    ClickRow(0);
    EXPECT_EQ(Field(1)->text(), QStringLiteral("甲"));
    EXPECT_TRUE(m_page->m_btnEdit.isEnabled());
    EXPECT_TRUE(m_page->m_btnDelete.isEnabled());

    // Another delegate's unit number is refused.
    m_boxes.Clear();
    // Delegate 1 is still the one selected; 2 is already taken by another row, so the change must
    // not go through.
    Field(0)->setText(QStringLiteral("2"));
    Click(m_page->m_btnEdit);
    EXPECT_EQ(LastBox(), T("MsgClewNew3"));

    // A new unit number and name: the row follows the delegate to its new number.
    m_boxes.Clear();
    Field(0)->setText(QStringLiteral("9"));
    Field(1)->setText(QStringLiteral("甲'\"改"));
    Click(m_page->m_btnEdit);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Boxes()[0].text, T("MsgClewEdit"));
    EXPECT_EQ(m_boxes.Boxes()[0].caption, ui::ApplicationTitle());
    CEmployeesSet set = Stored();
    // The renumbered delegate keeps the first place: the row is changed where it stands, not
    // deleted and added again at the end.
    EXPECT_EQ(set.m_listCellNo, (QStringList{QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(set.m_listEmpName[0], QStringLiteral("甲'\"改"));
    EXPECT_EQ(m_page->m_list.GetFirstSelectedItem(), 0);
    EXPECT_EQ(m_page->m_strSelCellNo, QStringLiteral("9"));

    // A second modify saves over the same delegate under its new number.
    m_boxes.Clear();
    // Only the nationality changes here while the unit number stays 9. A delegate's own number
    // must therefore not count as a duplicate.
    Field(2)->setText(QStringLiteral("汉"));
    Click(m_page->m_btnEdit);
    EXPECT_EQ(LastBox(), T("MsgClewEdit"));
    EXPECT_EQ(Stored().m_listNationality[0], QStringLiteral("汉"));

    // The delegate went meanwhile: nothing is saved and nothing reported as saved.
    CEmployeesSet other = Stored();
    // Deleted through a separate record, so the page knows nothing of it and still holds 9 as the
    // selected number.
    other.Delete(QStringLiteral("9"));
    m_boxes.Clear();
    Click(m_page->m_btnEdit);
    // The page goes by the result of the save: with no row changed, MsgClewEdit is not shown.
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(Stored().m_listCellNo, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

// After a delete the page selects the same index again, or the new last row if that index is gone.
// Removing index 2 of three rows leaves indexes 0 and 1, so index 1 is shown; removing index 0 of
// two brings the following delegate up to index 0.
TEST_F(DelegatePage, DeleteRemovesTheDelegateOnViewAndShowsTheNext) {
    for (int i = 1; i <= 3; ++i)
        Add(QString::number(i), QStringLiteral("代表") + QString::number(i));
    ClickRow(2);
    // Typing another unit number into the field does not change whom Delete removes.
    Field(0)->setText(QStringLiteral("1"));
    m_boxes.Clear();
    Click(m_page->m_btnDelete);
    EXPECT_EQ(m_boxes.Count(), 0); // without a question
    EXPECT_EQ(Stored().m_listCellNo, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The last row went: the new last row is shown.
    EXPECT_EQ(m_page->m_list.GetFirstSelectedItem(), 1);
    EXPECT_EQ(Field(1)->text(), QStringLiteral("代表2"));
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("2"));

    ClickRow(0);
    Click(m_page->m_btnDelete);
    EXPECT_EQ(Stored().m_listCellNo, QStringList{QStringLiteral("2")});
    EXPECT_EQ(Field(1)->text(), QStringLiteral("代表2"));

    // No row is clicked first: the delegate shown after the last delete is already the selected
    // one, and Delete acts on it.
    Click(m_page->m_btnDelete);
    EXPECT_EQ(Stored().m_listCellNo.size(), 0);
    for (QLineEdit* f : m_page->m_pFields)
        EXPECT_TRUE(f->text().isEmpty());
    // With the last delegate gone there is nothing to act on, so the fields are emptied and these
    // buttons go off, the photo button among them.
    EXPECT_FALSE(m_page->m_btnDelete.isEnabled());
    EXPECT_FALSE(m_page->m_btnEdit.isEnabled());
    EXPECT_FALSE(m_page->m_btnPhotoLoad.isEnabled());
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("0"));
    // A reload (as every return to the page does) gives the photo buttons back.
    Click(m_page->m_btnReload);
    EXPECT_TRUE(m_page->m_btnPhotoLoad.isEnabled());
    EXPECT_TRUE(m_page->m_btnPhotoRemove.isEnabled());
}

TEST_F(DelegatePage, ClearAsksFirstAndAClickOnNoRowSaysSo) {
    Add(QStringLiteral("1"), QStringLiteral("甲"));
    Add(QStringLiteral("2"), QStringLiteral("乙"));
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    m_boxes.AnswerNext(ui::IDNO);
    Click(m_page->m_btnClear);
    EXPECT_EQ(LastBox(), T("MsgClewDel1"));
    // The low four bits of the flags hold the choice of buttons; the icon and other options lie
    // above them and are masked out.
    EXPECT_EQ(m_boxes.Boxes().last().flags & 0x0F, unsigned(ui::MB_YESNO));
    EXPECT_EQ(Stored().m_listCellNo.size(), 2);

    m_boxes.AnswerNext(ui::IDYES);
    Click(m_page->m_btnClear);
    EXPECT_EQ(Stored().m_listCellNo.size(), 0);
    EXPECT_EQ(m_page->m_list.GetItemCount(), 0);
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("0"));

    Add(QStringLiteral("3"), QStringLiteral("丙"));
    m_boxes.Clear();
    // Only one row is left, at the top of the list, so the middle of this rectangle, about 209
    // pixels down, falls on empty space.
    const QRect below(0, 200, 100, 20);
    QTest::mouseClick(m_page->m_list.viewport(), Qt::LeftButton, {}, below.center());
    EXPECT_EQ(LastBox(), T("MsgClewSet"));
    EXPECT_FALSE(m_page->m_btnEdit.isEnabled());
    // Clear goes off too, although the list still has a row: the button follows the click here,
    // not the number of delegates.
    EXPECT_FALSE(m_page->m_btnClear.isEnabled());
}

// A lookup needs a chosen field and then a text, and each lack has its own message. Field 0
// searches by unit number and field 1 by name. The result replaces the rows in the list and fills
// just three columns, and Reload brings the full list back.
TEST_F(DelegatePage, SearchByUnitOrNameShowsThreeColumns) {
    Add(QStringLiteral("1"), QStringLiteral("同名"));
    Add(QStringLiteral("2"), QStringLiteral("乙"));
    Add(QStringLiteral("12"), QStringLiteral("同名"), 1);
    m_boxes.Clear();
    Click(m_page->m_btnLookup);
    EXPECT_EQ(LastBox(), T("MsgClewLook"));
    m_page->m_pLookField->setCurrentIndex(0);
    Click(m_page->m_btnLookup);
    EXPECT_EQ(LastBox(), T("MsgClewLook1"));

    // Compared by value like a number typed for a new delegate: "012" finds unit 12, and neither 1
    // nor 2.
    m_page->m_pLookText->setText(QStringLiteral("012"));
    Click(m_page->m_btnLookup);
    EXPECT_EQ(ListColumn(0), QStringList{QStringLiteral("12")});
    EXPECT_EQ(ListColumn(2), QStringList{T("cbSex2")});
    EXPECT_EQ(ListColumn(3), QStringList{QString()}); // the other seven stay empty

    m_page->m_pLookField->setCurrentIndex(1);
    m_page->m_pLookText->setText(QStringLiteral("同名"));
    Click(m_page->m_btnLookup);
    EXPECT_EQ(ListColumn(0), (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("3")); // the count stays
    // Row 1 of the result is unit 12, while row 1 of the full list is unit 2. The fields must be
    // filled by the number in the clicked row, not by its position.
    ClickRow(1);
    EXPECT_EQ(Field(0)->text(), QStringLiteral("12"));

    Click(m_page->m_btnReload);
    EXPECT_EQ(m_page->m_list.GetItemCount(), 3);
    // The fourth column has its text again, which the lookup had left empty.
    EXPECT_EQ(m_page->m_list.GetItemText(0, 3), QStringLiteral("同名-2"));
}

// The position is m_nCurRow, an index from 0, and the units are numbered 1 to 4, so index n shows
// unit n + 1. Loading leaves a special state in which Previous and Next do not start from the top.
// At the ends the buttons show a message, but the two ends differ in where they leave the
// position.
TEST_F(DelegatePage, NavigationStepsThroughTheList) {
    for (int i = 1; i <= 4; ++i)
        Add(QString::number(i), QStringLiteral("代表") + QString::number(i));
    const auto shown = [this] { return Field(0)->text(); };
    // The steps and where each lands (empty: the message instead).
    Click(m_page->m_btnReload);
    // With four rows this is index 4 - 2 = 2, which is unit 3.
    Click(m_page->m_btnPrev); // right after loading: the second row from the end
    EXPECT_EQ(shown(), QStringLiteral("3"));
    EXPECT_EQ(m_page->m_list.GetFirstSelectedItem(), 2);
    EXPECT_TRUE(m_page->m_btnEdit.isEnabled());
    Click(m_page->m_btnLast);
    EXPECT_EQ(shown(), QStringLiteral("4"));
    m_boxes.Clear();
    // Next on the last row shows the message and leaves that delegate on view.
    Click(m_page->m_btnNext);
    EXPECT_EQ(LastBox(), T("MsgNext"));
    EXPECT_EQ(shown(), QStringLiteral("4"));
    Click(m_page->m_btnFirst);
    EXPECT_EQ(shown(), QStringLiteral("1"));
    m_boxes.Clear();
    Click(m_page->m_btnPrev);
    EXPECT_EQ(LastBox(), T("MsgUp"));
    // Previous on the first row does move the position, to -1. The following Next does not return
    // to index 0 but lands on index 1, unit 2.
    EXPECT_EQ(m_page->m_nCurRow, -1);
    Click(m_page->m_btnNext); // after stepping above the first row: row 1
    EXPECT_EQ(shown(), QStringLiteral("2"));
    Click(m_page->m_btnNext);
    EXPECT_EQ(shown(), QStringLiteral("3"));
    Click(m_page->m_btnReload);
    Click(m_page->m_btnNext); // right after loading: the last row
    EXPECT_EQ(shown(), QStringLiteral("4"));
    EXPECT_EQ(m_page->m_list.GetFirstSelectedItem(), 3);
}

// Builds a BMP file in memory, so tests can compare whole files byte for byte. The buffer writes
// straight into bytes, which is why bytes is declared before it.
QByteArray Bitmap(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "BMP");
    return bytes;
}

// Reads the photo directly from the meeting's database, past the page, so what the page shows
// cannot hide what was stored. An empty result means either no such delegate or no photo. The
// bytes are copied out before the connection is closed.
QByteArray StoredPhoto(const QString& meeting, const QString& cellNo) {
    CDbConnection conn;
    conn.Open(QStringLiteral("/Data/") + meeting + QStringLiteral(".mdb"));
    db::Recordset& rs = conn.Query(QStringLiteral("select Photo from Employees where CellNo = ?"), {cellNo});
    const QByteArray b = rs.IsEOF() ? QByteArray() : rs.Blob(QStringLiteral("Photo"));
    conn.Close();
    return b;
}

// The page holds a photo in two forms: the file's bytes, which are what gets saved, and a bitmap,
// which exists only if those bytes are a BMP. A file in another format is therefore stored
// unchanged while the picture stays blank.
TEST_F(DelegatePage, PhotosAreStoredAsTheirBytesAndShownWhenTheyAreBitmaps) {
    const QByteArray bmp = Bitmap(40, 50, QColor(200, 30, 30));
    const QString bmpPath = testsupport::WriteFile(m_dir.File(QStringLiteral("/photo.bmp")), bmp);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QImage(10, 10, QImage::Format_RGB32).save(&b, "PNG");
    }
    const QString pngPath = testsupport::WriteFile(m_dir.File(QStringLiteral("/photo.png")), png);

    // The path is queued before the click, since the file question is answered while the click is
    // being handled.
    m_files.AnswerNext(bmpPath);
    Click(m_page->m_btnPhotoLoad);
    EXPECT_FALSE(m_page->m_photo.GetBitmap().isNull());
    EXPECT_EQ(m_page->m_photo.GetBitmap().size(), QSize(40, 50));
    Add(QStringLiteral("1"), QStringLiteral("有照片"));
    EXPECT_TRUE(m_page->m_photo.GetBitmap().isNull()); // freed after the add
    // Equal to the file itself: the photo is not decoded and written anew on its way to the
    // database.
    EXPECT_EQ(StoredPhoto(m_meeting, QStringLiteral("1")), bmp);

    m_files.AnswerNext(pngPath);
    Click(m_page->m_btnPhotoLoad);
    EXPECT_TRUE(m_page->m_photo.GetBitmap().isNull()); // not a bitmap file: held, not shown
    Add(QStringLiteral("2"), QStringLiteral("PNG"));
    EXPECT_EQ(StoredPhoto(m_meeting, QStringLiteral("2")), png);

    // Selecting a row loads its photo from the store, and moving on to the PNG row must clear the
    // bitmap of the row before.
    ClickRow(0);
    EXPECT_EQ(m_page->m_photo.GetBitmap().size(), QSize(40, 50));
    ClickRow(1);
    EXPECT_TRUE(m_page->m_photo.GetBitmap().isNull());

    // Removing the photo from the page and saving keeps the stored photo.
    ClickRow(0);
    Click(m_page->m_btnPhotoRemove);
    EXPECT_TRUE(m_page->m_photo.GetBitmap().isNull());
    Field(1)->setText(QStringLiteral("改名"));
    // Modify with no photo held leaves the Photo column alone, so changing a name cannot lose the
    // picture.
    Click(m_page->m_btnEdit);
    EXPECT_EQ(StoredPhoto(m_meeting, QStringLiteral("1")), bmp);
    // Going to another row and back makes the page read the stored photo again.
    ClickRow(1);
    ClickRow(0);
    EXPECT_EQ(m_page->m_photo.GetBitmap().size(), QSize(40, 50));

    // A new photo through Modify replaces the stored one.
    const QByteArray blue = Bitmap(8, 8, Qt::blue);
    m_files.AnswerNext(testsupport::WriteFile(m_dir.File(QStringLiteral("/blue.bmp")), blue));
    Click(m_page->m_btnPhotoLoad);
    Click(m_page->m_btnEdit);
    EXPECT_EQ(StoredPhoto(m_meeting, QStringLiteral("1")), blue);
}

TEST_F(DelegatePage, PhotoFilesTooLargeOrDamagedDoNoHarm) {
    // Larger than the cap: refused with a message, the photo on view stays.
    QByteArray big = Bitmap(4, 4, Qt::red);
    // One byte over the cap, the smallest size that must be refused. The header is still that of a
    // proper bitmap, so size alone decides.
    big.resize(CDelegateDlg::kMaxPhotoBytes + 1);
    m_files.AnswerNext(testsupport::WriteFile(m_dir.File(QStringLiteral("/big.bmp")), big));
    Click(m_page->m_btnPhotoLoad);
    EXPECT_EQ(LastBox(), T("MsgPhotoErr"));
    // The refused bytes are not held either, so a later add or modify cannot save them.
    EXPECT_TRUE(m_page->m_pPhotoData.isEmpty());
    m_files.AnswerNext(m_dir.File(QStringLiteral("/missing.bmp")));
    Click(m_page->m_btnPhotoLoad);
    EXPECT_EQ(LastBox(), T("MsgPhotoErr"));

    // A bitmap header claiming a huge picture is held, not shown; one cut short is held
    // and shown as far as it goes.
    QByteArray huge = Bitmap(4, 4, Qt::red);
    // In a BMP file the width is the four bytes at offset 18 and the height those at 22, low byte
    // first. 60000 × 60000 is 3.6 billion pixels, about 14 GB at four bytes each, so the page must
    // turn the picture down before making room for it.
    qint32 w = 60000, h = 60000;
    memcpy(huge.data() + 18, &w, 4);
    memcpy(huge.data() + 22, &h, 4);
    // The headers take 54 of the 200 bytes. The 146 left are far too few for 64 × 64 = 4096
    // pixels, so the data ends early.
    const QByteArray cut = Bitmap(64, 64, Qt::green).left(200);
    for (const QByteArray& bytes : {huge, cut}) {
        m_files.AnswerNext(testsupport::WriteFile(m_dir.File(QStringLiteral("/odd.bmp")), bytes));
        Click(m_page->m_btnPhotoLoad);
        // Both files are under the cap, so their bytes are held exactly as read, whether or not a
        // picture can be made of them.
        EXPECT_EQ(m_page->m_pPhotoData, bytes);
        if (bytes == huge) {
            EXPECT_TRUE(m_page->m_photo.GetBitmap().isNull());
        }
    }
}

// The page reads its texts through a table; each key is in all three language files.
TEST_F(DelegatePage, EveryTextIsInEveryLanguage) {
    // Kept by hand: a key that the page starts to use is checked only once it is added here.
    const char* const keys[] = {"IDC_STATIC_MAINNAME",
                                "IDC_STATIC_NAMEINFO",
                                "IDC_STATIC_SEXINFO",
                                "IDC_STATIC_FOLKINFO",
                                "IDC_STATIC_JOBUNIT",
                                "IDC_STATIC_DUTYINFO",
                                "IDC_STATIC_PHONEINFO",
                                "IDC_STATIC_DELEGACY",
                                "IDC_STATIC_MDELEGACY",
                                "IDC_STATIC_SEATINFO",
                                "IDC_NEWINFO_BUTTON",
                                "IDC_EDITINFO_BUTTON",
                                "IDC_DELETEINFO_BUTTON",
                                "IDC_CLEAR_MANINFO",
                                "IDC_LEAD_BUTTON",
                                "IDC_EDUCE_EXCEL",
                                "IDC_ACCPHOTO_BUTTON",
                                "IDC_CANPHOTO_BUTTON",
                                "IDC_BUTTON_LOOKUP",
                                "IDC_STATIC_SUN",
                                "IDC_STATIC_SUNP",
                                "LstText1",
                                "LstText2",
                                "LstText3",
                                "LstText4",
                                "LstText5",
                                "LstText6",
                                "LstText7",
                                "LstText8",
                                "LstText9",
                                "LstText10",
                                "cbSex1",
                                "cbSex2",
                                "clew",
                                "MsgClewNew1",
                                "MsgClewNew2",
                                "MsgClewNew3",
                                "MsgClewNew4",
                                "MsgClewEdit",
                                "MsgClewDel1",
                                "MsgUp",
                                "MsgNext",
                                "MsgClewLook",
                                "MsgClewLook1",
                                "MsgClewSet",
                                "BtnReload",
                                "BtnFirst",
                                "BtnPrev",
                                "BtnNext",
                                "BtnLast",
                                "IDC_STATIC_PHOTO",
                                "MsgPhotoErr",
                                "ListName"};
    for (const char* file : {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini", "/System/Menu/menu_p.ini"}) {
        // T() reads from the language in use, so the switch has to come before the keys are read.
        m_dir.UseLanguage(QString::fromLatin1(file));
        QStringList titles;
        for (const char* key : keys) {
            // EXPECT rather than ASSERT, so one run lists all the missing keys with their files.
            EXPECT_FALSE(T(key).isEmpty()) << file << " " << key;
            if (QByteArray(key).startsWith("LstText"))
                titles << T(key);
        }
        // Equal titles fall together in the set: two columns with the same heading would give 9.
        EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), 10) << file; // ten distinct titles
    }
}

// One press of Add or Modify while the meeting's database cannot be used (another
// program holds it, a text file stands in its place, it is gone): one message naming
// the file, nothing reported as saved, and no row written once the file is back.
TEST_F(DelegatePage, AnUnusableDatabaseGivesOneMessagePerPress) {
    Add(QStringLiteral("1"), QStringLiteral("张三"));
    const QString file = m_dir.File(QStringLiteral("/Data/") + m_meeting + QStringLiteral(".mdb"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    enum class Fault { Held, TextFile, Missing };
    for (const Fault fault : {Fault::Held, Fault::TextFile, Fault::Missing}) {
        for (const bool modify : {false, true}) {
            SCOPED_TRACE(testing::Message() << "fault " << int(fault) << (modify ? " modify" : " add"));
            ClickRow(0);
            ASSERT_EQ(m_page->m_strSelCellNo, QStringLiteral("1"));
            Fill(modify ? QStringLiteral("7") : QStringLiteral("5"), QStringLiteral("李四"));
            std::unique_ptr<testsupport::DbHolder> holder;
            if (fault == Fault::Held) {
                holder = std::make_unique<testsupport::DbHolder>(file);
                ASSERT_TRUE(holder->Held());
            } else if (fault == Fault::TextFile) {
                testsupport::WriteFile(file, QByteArray("not a database\n"));
            } else {
                ASSERT_TRUE(QFile::remove(file));
            }
            m_boxes.Clear();
            Click(modify ? m_page->m_btnEdit : m_page->m_btnNew);
            holder.reset();
            ASSERT_EQ(m_boxes.Count(), 1) << m_boxes.Texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(LastBox().contains(file)) << LastBox().toStdString();
            EXPECT_NE(LastBox(), T("MsgClewNew4"));

            QFile::remove(file);
            testsupport::WriteFile(file, bytes);
            const CEmployeesSet stored = Stored();
            EXPECT_EQ(stored.m_listCellNo, QStringList{QStringLiteral("1")});
            EXPECT_EQ(stored.m_listEmpName, QStringList{QStringLiteral("张三")});
            m_page->LoadForMeeting();
        }
    }
}

} // namespace

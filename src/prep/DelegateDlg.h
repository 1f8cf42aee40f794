#pragma once
// The delegate page of the preparation dialog: the delegates of one meeting in a
// ten-column list, one delegate at a time in the editing fields with his photo; add,
// modify, delete, clear all, search, navigation, and the list moved to and from
// workbooks.
//
// The preparation dialog creates it as a child (PageFlags), places it, and before
// showing it sets the meeting and reloads:
//
//     m_delegatePage.m_strMeetingName = meetingName;
//     m_delegatePage.LoadForMeeting();
//
// Unit numbers are stored as their decimal value ("007" is stored as "7"), 1 to 250,
// one delegate per unit: sign-in matches delegates to units by number.
//
// An import refuses a workbook with a wrong title row or a row whose unit number is
// missing, outside 1 to 250 or used twice (naming the row, the column and the reason),
// changes nothing for a workbook without delegates (and says so), and asks before it
// replaces the meeting's delegates; the photos of units still listed stay.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "controls/GradientButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/PictureStatic.h"
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class CDelegateDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum {
        IDC_LIST = 1048,
        IDC_CELLNO = 1049, // the nine edits 1049 .. 1057 in the order of kFields
        IDC_SEX = 1058,
        IDC_PHOTO_LOAD = 1059,
        IDC_PHOTO_REMOVE = 1060,
        IDC_LOOK_FIELD = 1061,
        IDC_LOOK_TEXT = 1062,
        IDC_LOOKUP = 1063,
        IDC_NEW = 1064,
        IDC_EDIT = 1065,
        IDC_DELETE = 1066,
        IDC_CLEAR = 1067,
        IDC_EXPORT = 1068,
        IDC_FIRST = 1069,
        IDC_PREV = 1070,
        IDC_NEXT = 1071,
        IDC_LAST = 1072,
        IDC_PHOTO = 1073,
        IDC_COUNT = 1271,
        IDC_LOOK_GROUP = 1389,
        IDC_RELOAD = 1399,
        IDC_STATIC_SUN = 1415,
        IDC_STATIC_SUNP = 1416,
        IDC_IMPORT = 1526,
        IDC_FRAME = 1611,
    };
    // The largest photo file the page takes.
    static constexpr qint64 kMaxPhotoBytes = 16 * 1024 * 1024;

    explicit CDelegateDlg(QWidget* parent = nullptr);
    ~CDelegateDlg() override;

    // Points the records at the meeting's database, fills the list, sets the count;
    // Modify and Delete off, no row current. The fields and the photo keep what they show.
    void LoadForMeeting();

    // The handlers of the page's controls.
    void OnListClick();
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnClear();
    void OnSearch();
    void OnPhotoLoad();
    void OnPhotoRemove();
    void OnFirst();
    void OnPrev();
    void OnNext();
    void OnLast();
    // Reads Sheet1 of the chosen workbook; see the top of this file.
    void OnImport();
    void OnExport();

    // Shows the delegate of the unit number in the fields, with his photo.
    void ShowDelegate(const QString& group, const QString& cellNo);
    void RefreshList();

    // The unit number as stored: the decimal value of the digits ("007" -> "7"), "" for
    // a text that is no number of 1 to 250 digits' worth (see CheckCellNo).
    static QString CellNoValue(const QString& typed);

    QString m_strMeetingName;
    QString m_strGroup; // Grouping of the delegates; this page never changes it
    QString m_strSelCellNo;
    int m_nCurRow = 0;
    int m_nRowCount = 0;
    // The photo held: loaded from a file or read with the delegate shown; stored with
    // the next Add or Modify.
    QByteArray m_pPhotoData;
    QImage m_hPhoto; // the picture made from them (null unless a bitmap file)

    CListCtrlCl m_list;
    QLineEdit* m_pFields[9] = {}; // unit number, name, nationality ... seat number
    QComboBox* m_pSex = nullptr;
    QComboBox* m_pLookField = nullptr;
    QLineEdit* m_pLookText = nullptr;
    QLineEdit* m_pCount = nullptr;
    CPictureStatic m_photo;
    CRoundButton m_btnNew, m_btnEdit, m_btnDelete, m_btnClear, m_btnImport, m_btnExport, m_btnPhotoLoad,
        m_btnPhotoRemove, m_btnLookup;
    CGradientButton m_btnReload, m_btnFirst, m_btnPrev, m_btnNext, m_btnLast;

private:
    enum class Check { Ok, Empty, TooBig };
    Check CheckFields(QString* cellNo) const;
    void ReadFieldsInto(class CEmployeesSet& set, const QString& cellNo) const;
    bool StorePhoto(const QString& cellNo);
    // The number of delegates stored; -1 when it cannot be read (the message was shown).
    int StoredCount() const;
    // The imported rows in place of the meeting's delegates, with the photos of the
    // units that stay; all or nothing.
    bool StoreImported(const QList<QStringList>& rows);
    void ClearFields();
    void FreePhoto();
    void Goto(int row);
    void ShowCount();
    QString DbPath() const { return m_strDbPath; }
    bool HaveDb() const { return !m_strDbPath.isEmpty(); }
    int Message(const char* key, unsigned flags);
    QStringList Titles() const;
    static QImage DecodePhoto(const QByteArray& bytes);

    QString m_strDbPath;
};

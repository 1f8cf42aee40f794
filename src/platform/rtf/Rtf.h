#pragma once
// RTF reading and writing for QTextDocument: the stored form of every rich text of the
// program (banners, motion texts, the inserted text of the secondary screen).
//
// The reader carries font faces with their character sets, sizes, colours (and the
// automatic colour), bold, italic, underline, strike-out, super/subscript, paragraph
// alignment, indents, spacing and tab stops, bullets and numbered lists, line and
// paragraph breaks, tabs, Unicode (\uN with \ucN) and code-page text (\ansicpgN,
// \fcharsetN, \cpgN), and embedded pictures (PNG, JPEG, DIB, device bitmaps and the
// DIB inside a Windows metafile; a picture it cannot decode becomes an empty box of
// its size). It reads the \result of an object and the \fldrslt of a field, skips
// {\*...} and other non-text destinations, and never follows a link, an included
// picture or a field instruction. Input size, nesting depth, picture data and picture
// dimensions are capped; bad input gives a best-effort document, never a crash.
//
// Pictures become document resources under internal names (AddPicture); nothing the
// reader does makes the document refer to a file.
#include <QImage>
#include <QString>
#include <QUrl>

class QIODevice;
class QTextDocument;

namespace rtf {

// Caps of the reader.
constexpr qint64 kMaxInputBytes = 32LL * 1024 * 1024;      // larger input is refused
constexpr int kMaxGroupDepth = 256;                        // deeper groups are skipped
constexpr qint64 kMaxPictureBytes = 32LL * 1024 * 1024;    // data of one picture
constexpr int kMaxPictureSide = 10000;                     // pixels, either side
constexpr qint64 kMaxPicturePixels = 25LL * 1000 * 1000;   // pixels of one picture
constexpr qint64 kMaxDocumentPixels = 120LL * 1000 * 1000; // pixels of all pictures
constexpr int kMaxPictures = 2000;                         // later pictures become empty boxes
constexpr int kMaxParagraphs = 100000;                     // reading stops here
constexpr int kMaxRuns = 400000;                           // runs of one format; reading stops here

// The URL scheme of the picture resources the reader and AddPicture create.
inline QString PictureScheme() {
    return QStringLiteral("rtfpicture");
}

// Adds the image to the document as a resource under a fresh internal name and
// returns that name (for QTextImageFormat::setName).
QString AddPicture(QTextDocument* doc, const QImage& image);

// Replaces the document's content by the RTF read from the device. Returns false with
// a reason (the document unchanged) when the input is not RTF, is too large or cannot
// be read; malformed RTF still gives what could be read. A document longer than the
// paragraph or run caps is cut there: true, with the reason in error.
bool Read(QIODevice& in, QTextDocument* doc, QString* error = nullptr);
bool ReadFile(const QString& path, QTextDocument* doc, QString* error = nullptr);
bool ReadBytes(const QByteArray& data, QTextDocument* doc, QString* error = nullptr);

// Writes the whole document as RTF. Returns false with a reason when the device does
// not take every byte. WriteFile writes through a temporary file renamed into place,
// so a failed write keeps the old file.
bool Write(const QTextDocument& doc, QIODevice& out, QString* error = nullptr);
bool WriteFile(const QTextDocument& doc, const QString& path, QString* error = nullptr);
QByteArray WriteBytes(const QTextDocument& doc);

} // namespace rtf

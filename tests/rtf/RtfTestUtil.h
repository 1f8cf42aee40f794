/*
 * Turns RTF bytes into a QTextDocument and looks into the result, so that a test can compare
 * formats and pictures with what it put in. A test parses with ReadRtf, then asks for a block, a
 * character's format or the list of pictures; Format builds the formats on the input side. The
 * helpers share no state.
 */
#pragma once
// Helpers of the RTF tests: documents read from text, formats at a place, pictures.
#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <memory>

namespace rtftest {

// Null means that the reader refused the text, and the reader's message is dropped. Tests assert
// on the pointer before they dereference it.
inline std::unique_ptr<QTextDocument> ReadRtf(const QByteArray& rtfText) {
    auto doc = std::make_unique<QTextDocument>();
    QString error;
    if (!rtf::ReadBytes(rtfText, doc.get(), &error))
        return nullptr;
    return doc;
}

inline QTextBlock Block(const QTextDocument& doc, int n) {
    return doc.findBlockByNumber(n);
}

// The character format of the character at offset in block n.
inline QTextCharFormat CharAt(const QTextDocument& doc, int block, int offset) {
    const QTextBlock b = Block(doc, block);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Fragment positions count from the start of the document, so the block's own position is
        // taken off to get an offset within the block.
        const int start = f.position() - b.position();
        if (offset >= start && offset < start + f.length())
            return f.charFormat();
    }
    // Reached for an offset at or past the end of the text, and for an empty block.
    return {};
}

inline QString FaceOf(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// Every picture of the document, in order, with its format.
struct Picture {
    QTextImageFormat format;
    QImage image;
};
inline QList<Picture> Pictures(const QTextDocument& doc) {
    QList<Picture> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat img = f.toImageFormat();
            // Neighbouring pictures with equal formats share one fragment with one character each,
            // so the length gives the number of pictures.
            for (int i = 0; i < it.fragment().length(); ++i)
                out.append(
                    {img, doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>()});
        }
    return out;
}

inline QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray JpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// A character format of the face and size in points with the effects and colour.
inline QTextCharFormat Format(const QString& face, double points, bool bold = false, bool italic = false,
                              bool underline = false, bool strike = false, QColor colour = QColor()) {
    QTextCharFormat f;
    f.setFontFamilies({face});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strike);
    // Without a valid colour the foreground property stays absent, which differs from explicit
    // black.
    if (colour.isValid())
        f.setForeground(colour);
    return f;
}

} // namespace rtftest

#pragma once
// Code pages of RTF text: the Windows code page of a font character set, and byte
// runs decoded from a code page (through Qt's converters, iconv where Qt lacks one).
#include <QByteArray>
#include <QString>
#include <memory>

namespace rtf {

// The code page of an RTF font character set (\fcharsetN); 0 when the character set
// gives none (the document's \ansicpg then applies).
int CodePageOfCharset(int charset);
// The character set a writer gives a face name that needs one, from its text.
int CharsetForText(const QString& text);

// Decodes byte runs of one code page. Unknown code pages decode as Windows-1252.
class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    int CodePage() const { return m_codePage; }
    QString Decode(const QByteArray& bytes);

private:
    struct Impl;
    int m_codePage;
    std::unique_ptr<Impl> m_impl;
};

// Encodes text in a code page; false when some character has no byte form there.
bool EncodeInCodePage(const QString& text, int codePage, QByteArray* out);

} // namespace rtf

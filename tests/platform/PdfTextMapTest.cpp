// The character maps of a PDF as Qt writes them: glyphs that the CJK face shares between
// an ideograph and its radical read as the ideograph again; nothing else changes, and the
// file keeps its length.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/print/PdfTextMap.h"

namespace {

QByteArray Pdf(const QByteArray& baseFont, const QByteArray& maps) {
    return "%PDF-1.4\n7 0 obj\n<< /Type /Font\n/Subtype /Type0\n/BaseFont /" + baseFont +
           "\n/Encoding /Identity-H\n/DescendantFonts [15 0 R]\n/ToUnicode 16 0 R>>\nendobj\n"
           "16 0 obj\n<< /Length 300 >>\nstream\n/CIDInit /ProcSet findresource begin\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           maps + "endcmap\nendstream\nendobj\ntrailer\n";
}

} // namespace

TEST(PdfTextMap, RadicalsOfTheCjkFaceReadAsTheirIdeographs) {
    // 一 人 日 页 长 drawn, mapped back to ⼀ ⼈ ⽇ ⻚ ⻓; 第 stays.
    QByteArray pdf =
        Pdf("NotoSansCJKsc-Regular", "2 beginbfrange\n<0000> <0000> <0000>\n"
                                     "<0001> <0006> [<2F00> <2F08> <2F47> <2EDA> <2ED3> <7B2C> ]\n"
                                     "endbfrange\n1 beginbfchar\n<0007> <2F00>\nendbfchar\n"
                                     "1 beginbfrange\n<0008> <0008> <2F08>\nendbfrange\n");
    const qsizetype size = pdf.size();
    EXPECT_EQ(print::RepairRadicalMaps(pdf), 7);
    EXPECT_EQ(pdf.size(), size);
    EXPECT_TRUE(pdf.contains("[<4E00> <4EBA> <65E5> <9875> <957F> <7B2C> ]")) << pdf.constData();
    EXPECT_TRUE(pdf.contains("<0007> <4E00>"));
    EXPECT_TRUE(pdf.contains("<0008> <0008> <4EBA>"));
    EXPECT_TRUE(pdf.contains("<0000> <FFFF>"));
}

TEST(PdfTextMap, OtherFontsRangesAndCodesStayAsTheyAre) {
    const QByteArray maps = "1 beginbfrange\n<0001> <0002> <2F00>\n<0003> <0003> <0041>\nendbfrange\n";
    // A range of several glyphs maps them to consecutive codes: left alone.
    QByteArray ranged = Pdf("NotoSansCJKsc-Regular", maps);
    const QByteArray before = ranged;
    EXPECT_EQ(print::RepairRadicalMaps(ranged), 0);
    EXPECT_EQ(ranged, before);
    // A face that no installed font has.
    QByteArray unknown = Pdf("NoSuchFace-Regular", "1 beginbfchar\n<0001> <2F00>\nendbfchar\n");
    const QByteArray unknownBefore = unknown;
    EXPECT_EQ(print::RepairRadicalMaps(unknown), 0);
    EXPECT_EQ(unknown, unknownBefore);
    // No maps at all.
    QByteArray none("%PDF-1.4\ntrailer\n");
    EXPECT_EQ(print::RepairRadicalMaps(none), 0);
}

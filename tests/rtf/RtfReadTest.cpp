#include "platform/rtf/Rtf.h"

#include <QTextDocument>
#include <gtest/gtest.h>

TEST(RtfRead, Smoke) {
    QTextDocument doc;
    ASSERT_TRUE(rtf::ReadBytes("{\\rtf1 hello}", &doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("hello"));
}

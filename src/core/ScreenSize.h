#pragma once
// The secondary screen's size as the settings row stores it (ScrSize): width, "*",
// height, e.g. "1024*768". The one reading that the hold-meeting dialog, the settings
// page and the preparation pages share.
#include <QString>

struct ScreenSize {
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;
    static constexpr int kMaxSide = 16384; // larger numbers are not a screen

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    // The two numbers as decimal text (what the pages keep in m_strScreenWidth and
    // m_strScreenHeight).
    QString widthText = QStringLiteral("1024");
    QString heightText = QStringLiteral("768");
    // False when the stored text was empty or malformed and the default size stands.
    bool valid = false;

    // "1024*768"
    QString Text() const { return widthText + QStringLiteral("*") + heightText; }
};

// Splits the text at its first "*": the characters before it are the width, every
// character after it except further "*" the height, each read as _wtoi reads. An empty
// text, a text without "*", or a side that is not a number from 1 to kMaxSide gives
// 1024 * 768 (valid false).
ScreenSize ParseScrSize(const QString& text);

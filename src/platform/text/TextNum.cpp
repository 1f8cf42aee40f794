/*
 * Converts text to an int held within its range, and a double to text with a fixed number of
 * decimals.
 */
#include "platform/text/TextNum.h"

#include <climits>

namespace text {

int WToI(const QString& s) {
    int i = 0;
    const int n = s.size();
    while (i < n && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r' || s[i] == u'\v' ||
                     s[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        value = value * 10 + (s[i].unicode() - u'0');
        // Stopping at 2147483648, one past INT_MAX, keeps long digit runs from overflowing and
        // still gives "-2147483648" exactly; without the minus sign it becomes INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
        ++i;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

QString FormatFixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

} // namespace text

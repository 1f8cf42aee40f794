#pragma once
// Peak signal-to-noise ratio of two pictures of the same size, in decibels (infinity
// for equal pictures).
#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <limits>

namespace testsupport {

inline double Psnr(const uint8_t* a, const uint8_t* b, size_t size) {
    if (size == 0)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < size; ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    if (sum == 0)
        return std::numeric_limits<double>::infinity();
    const double mse = sum / double(size);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

inline double Psnr(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return 0;
    return Psnr(reinterpret_cast<const uint8_t*>(a.constData()),
                reinterpret_cast<const uint8_t*>(b.constData()), size_t(a.size()));
}

} // namespace testsupport

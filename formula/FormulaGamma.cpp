/*
 * Computes the Gamma function by sorting the argument into cases. NaN, the infinities and whole
 * numbers are answered first, positive whole numbers from a table of factorials. Any other
 * argument at or below 0 is mirrored to a positive y, and Gamma of y then comes from 1/y, the
 * rational approximation or the Stirling series. The sign and factor left by the mirroring are
 * applied last, so the middle cases see only y > 0.
 */
#include "formula/FormulaGamma.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kFactorials[] = {
#include "formula/FormulaFactorials.inc"
};
constexpr int kFactorialCount = static_cast<int>(sizeof(kFactorials) / sizeof(kFactorials[0]));

// Numerator and denominator of the rational approximation on [1, 2].
constexpr double kP[8] = {
    -1.71618513886549492533811e+0, 2.47656508055759199108314e+1,
    -3.79804256470945635097577e+2, 6.29331155312818442661052e+2,
    8.66966202790413211295064e+2, -3.14512729688483675254357e+4,
    -3.61444134186911729807069e+4, 6.64561438202405440627855e+4};
constexpr double kQ[8] = {
    -3.08402300119738975254353e+1, 3.15350626979604161529144e+2,
    -1.01515636749021914166146e+3, -3.10777167157231109440444e+3,
    2.25381184209801510330112e+4, 4.75584627752788110767815e+3,
    -1.34659959864969306392456e+5, -1.15132259675553483497211e+5};
// Correction terms of the Stirling series.
constexpr double kC[7] = {
    -1.910444077728e-03, 8.4171387781295e-04,
    -5.952379913043012e-04, 7.93650793500350248e-04,
    -2.777777777777681622553e-03, 8.333333333333333331554247e-02,
    5.7083835261e-03};

constexpr double kSmall = 1e-20;
constexpr double kStirlingFrom = 12.0;
// Above this Gamma exceeds the largest double.
constexpr double kOverflow = 171.624;

}  // namespace

// The result takes the sign of a: 7.5 and 2 give 1.5, -7.5 and 2 give -1.5. A b of 0 gives NaN.
double FormulaFmod(double a, double b) {
    return a - b * std::trunc(a / b);
}

double FormulaGamma(double x) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (std::isnan(x) || x == -inf) return nan;
    if (x == inf) return inf;

    const bool whole = x == std::trunc(x);
    if (whole) {
        if (x <= 0) return nan;  // the poles
        // The entry before x is (x-1)!, so x = 5 reads index 4, which is 24. The two tests on x
        // keep the index inside the table.
        if (x <= kFactorialCount) return kFactorials[static_cast<int>(x) - 1];
        return inf;
    }

    double sign = 1, factor = 1, y = x;
    if (x <= 0) {
        y = -x;
        // The parity of the whole part of y.
        if (std::fmod(std::trunc(y), 2.0) != 0) sign = -1;
        // Using r instead of y keeps the sine's argument between 0 and pi, where it is positive;
        // the parity sign makes up for the dropped whole part. For x = -1.5, y is 1.5, sign -1, r
        // 0.5 and factor -pi; Gamma(2.5) = 1.3293 then gives -pi / -1.3293 = 2.3633.
        const double r = FormulaFmod(y, 1.0);
        factor = -std::numbers::pi / std::sin(std::numbers::pi * r);
        y = y + 1;
    }

    double res;
    if (y <= kSmall) {
        res = 1 / y;
    } else if (y <= kStirlingFrom) {
        const double y1 = y;
        double z;
        int n;
        if (y < 1) {
            z = y;
            y = y + 1;
            n = 0;
        } else {
            n = static_cast<int>(y) - 1;
            y = y - n;
            z = y - 1;
        }
        double num = 0, den = 1;
        for (int i = 0; i < 8; ++i) {
            num = (num + kP[i]) * z;
            den = den * z + kQ[i];
        }
        res = num / den + 1;
        // Undoes the shift into [1, 2] with Gamma(y+1) = y*Gamma(y). For 3.5, n is 2 and y is 1.5,
        // so 0.8862 * 1.5 * 2.5 = 3.3234.
        if (y1 < y) {
            res = res / y1;
        } else if (y1 > y) {
            for (int i = 0; i < n; ++i) {
                res = res * y;
                y = y + 1;
            }
        }
    } else if (y > kOverflow) {
        res = inf;
    } else {
        const double ysq = y * y;
        double sum = kC[6];
        for (int i = 0; i < 6; ++i) sum = sum / ysq + kC[i];
        sum = sum / y - y + 0.5 * std::log(2 * std::numbers::pi) + (y - 0.5) * std::log(y);
        res = std::exp(sum);
    }

    res = res * sign;
    // A mirrored argument has a factor of -pi or below, so 1 can only mean that nothing was
    // mirrored.
    if (factor != 1) res = factor / res;
    return res;
}

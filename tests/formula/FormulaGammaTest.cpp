/*
 * Checks FormulaGamma against closed-form and tabulated values, std::tgamma, exact factorials and
 * the edges of the double range, then FormulaFmod for sign and range. Where rounding is allowed
 * the tolerance scales with the expected value; factorials and infinities are compared with
 * EXPECT_EQ, so an error in the last bit fails there. The tests share one constant and do not
 * depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "formula/FormulaGamma.h"

namespace {

// Gamma(1/2). The half-integer rows follow from Gamma(x+1) = x*Gamma(x): Gamma(2.5) = 1.5 * 0.5 *
// kSqrtPi, and Gamma(-0.5) = kSqrtPi / -0.5.
const double kSqrtPi = std::sqrt(std::numbers::pi);

TEST(FormulaGamma, KnownValues) {
    struct Case {
        double x, value;
    };
    const Case cases[] = {
        {1, 1}, {2, 1}, {3, 2}, {5, 24}, {0.5, kSqrtPi}, {1.5, kSqrtPi / 2}, {-0.5, -2 * kSqrtPi},
        {-1.5, 4 * kSqrtPi / 3}, {2.5, 0.75 * kSqrtPi}, {1e-30, 1e30}, {0.1, 9.513507698668731836},
        {4.2, 7.756689535793181}, {12.5, 136843365.46556583}, {30.5, 4.8226969334909095e31},
        {-2.5, -0.9453087204829417}, {150.5, 4.661072627097377e261},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(FormulaGamma(c.x), c.value, 1e-12 * std::fabs(c.value));
    }
}

TEST(FormulaGamma, AgreesWithTheLibraryAwayFromWholeNumbers) {
    for (double x = -20.75; x < 170; x += 0.37) {
        // In exact arithmetic step 75 lands on 7 (-20.75 + 27.75); the summed steps round, so the
        // guard acts just when the sum comes out whole.
        if (x == std::trunc(x)) continue;
        SCOPED_TRACE(x);
        const double expected = std::tgamma(x);
        EXPECT_NEAR(FormulaGamma(x), expected, 1e-12 * std::fabs(expected));
    }
}

// Whole arguments give the factorial exactly, Stirling range included.
TEST(FormulaGamma, WholeArgumentsGiveTheFactorial) {
    // Holds (n-1)! at the comparison, so n = 22 is checked against 21!.
    double factorial = 1;
    for (int n = 1; n <= 22; ++n) {  // 21! is the last factorial a double holds exactly
        SCOPED_TRACE(n);
        EXPECT_EQ(FormulaGamma(n), factorial);
        factorial *= n;
    }
    EXPECT_EQ(FormulaGamma(13), 479001600.0);
    EXPECT_EQ(FormulaGamma(20), 121645100408832000.0);
    EXPECT_EQ(FormulaGamma(171), 7.257415615307999e+306);
    EXPECT_EQ(FormulaGamma(171), std::tgamma(171.0));
}

TEST(FormulaGamma, PolesAndOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    // -1e300 is a pole too: a double that large has no fraction part.
    for (double pole : {0.0, -0.0, -1.0, -2.0, -170.0, -1e300}) {
        SCOPED_TRACE(pole);
        EXPECT_TRUE(std::isnan(FormulaGamma(pole)));
    }
    EXPECT_EQ(FormulaGamma(172), inf);
    EXPECT_EQ(FormulaGamma(171.7), inf);
    EXPECT_EQ(FormulaGamma(2000), inf);
    EXPECT_EQ(FormulaGamma(1e300), inf);
    EXPECT_EQ(FormulaGamma(inf), inf);
    EXPECT_TRUE(std::isnan(FormulaGamma(-inf)));
    EXPECT_TRUE(std::isnan(FormulaGamma(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isfinite(FormulaGamma(171.5)));
    // far left of zero: tiny, never a crash
    EXPECT_NEAR(FormulaGamma(-200.5), 0, 1e-300);
    // Beyond 32 bits, yet a double still holds the half, so this is no pole.
    EXPECT_NEAR(FormulaGamma(-3e9 - 0.5), 0, 1e-300);
}

TEST(FormulaFmod, Remainder) {
    EXPECT_EQ(FormulaFmod(7.5, 2), 1.5);
    // The remainder keeps the dividend's sign: -7.5 = -3*2 - 1.5.
    EXPECT_EQ(FormulaFmod(-7.5, 2), -1.5);
    EXPECT_EQ(FormulaFmod(5e9 + 0.5, 1), 0.5);  // beyond 32 bits
    EXPECT_TRUE(std::isnan(FormulaFmod(1, 0)));
}

}  // namespace

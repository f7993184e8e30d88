// The Gamma function of the formula engine and the remainder it uses.
#pragma once

// Gamma(x) by a rational approximation on [1, 2], the recurrence below and
// the Stirling series above 12. NaN at 0, at the negative whole numbers and
// at NaN or -infinity; +infinity once the result passes the range of a
// double. At a whole argument the result is a whole number: the factorial
// (x-1)! (the double nearest to it) for x from 1 to 171.
double FormulaGamma(double x);

// a - b*q with q the quotient a/b truncated toward zero.
double FormulaFmod(double a, double b);

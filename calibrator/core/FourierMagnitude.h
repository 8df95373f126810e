#pragma once

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

// |re + i im| with exactly the bits of std::abs(std::complex<float>) (the runtime's hypot of the two values
// widened to double, rounded to float), at a fraction of its cost. Squares of floats are exact in double, so
// the square root of their sum lies within two units in the last place of the true modulus, as does the
// runtime's hypot: both round to the same float unless the modulus sits within a few units of a point
// halfway between two floats. Those values, and any outside the normal float range, take the runtime's
// own function.
inline float FourierMagnitude(float re, float im)
{
    const double x = re;
    const double y = im;
    const double modulus = std::sqrt(x * x + y * y);
    if (modulus >= FLT_MIN && modulus <= FLT_MAX)
    {
        uint64_t bits;
        std::memcpy(&bits, &modulus, sizeof bits);
        // The 29 bits a float drops; a halfway point has only the highest of them set.
        const uint32_t dropped = uint32_t(bits & ((uint64_t(1) << 29) - 1));
        const uint32_t halfway = uint32_t(1) << 28;
        const uint32_t margin = 16;
        if (dropped - (halfway - margin) > 2 * margin)
            return static_cast<float>(modulus);
    }
    return std::abs(std::complex<float>(re, im));
}

#include "camsim/FringeRenderer.h"

#include <cmath>

namespace {

const double kTwoPi = 6.283185307179586;

uint32_t Mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// xorshift32: cheap enough for a few million samples per capture.
struct NoiseSource {
    uint32_t state;
    explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Approximately normal with unit variance (sum of four uniforms).
    double Normal()
    {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i)
            sum += Next() * (1.0 / 4294967296.0);
        return (sum - 2.0) * 1.7320508075688772;
    }
};

}  // namespace

uint32_t FringeNoiseSeed(uint32_t seed, uint32_t camera, uint32_t sequence, uint32_t frame)
{
    return Mix(Mix(Mix(Mix(seed) ^ camera) + sequence * 0x9E3779B9u) ^ (frame * 0x85EBCA6Bu));
}

void RenderFringe(const FringeSettings& s, double phaseWavelengths, uint32_t noiseSeed, uint32_t width,
                  uint32_t height, uint32_t fullScale, std::vector<uint16_t>& image)
{
    image.resize(static_cast<size_t>(width) * height);
    // cos(a + b) = cos a cos b - sin a sin b with a from the column and b from the row and phase.
    std::vector<double> cosX(width), sinX(width);
    for (uint32_t x = 0; x < width; ++x) {
        double a = kTwoPi * s.carrierX * x;
        cosX[x] = std::cos(a);
        sinX[x] = std::sin(a);
    }
    const double scale = static_cast<double>(fullScale);
    const double base = scale * s.mean;
    const double swing = base * s.contrast;
    const double sigma = scale * s.noise;
    NoiseSource noise(noiseSeed);
    for (uint32_t y = 0; y < height; ++y) {
        double b = kTwoPi * (s.carrierY * y + phaseWavelengths);
        double cb = swing * std::cos(b), sb = swing * std::sin(b);
        uint16_t* row = &image[static_cast<size_t>(y) * width];
        for (uint32_t x = 0; x < width; ++x) {
            double v = base + cosX[x] * cb - sinX[x] * sb;
            if (sigma > 0.0)
                v += sigma * noise.Normal();
            v = std::floor(v + 0.5);
            row[x] = static_cast<uint16_t>(v < 0.0 ? 0.0 : (v > scale ? scale : v));
        }
    }
}

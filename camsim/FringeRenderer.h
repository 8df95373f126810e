// Fringe images of the simulated camera: a cosine carrier whose phase the DAC moves, plus noise.
#pragma once

#include <cstdint>
#include <vector>

struct FringeSettings {
    double carrierX = 0.0;  // cycles per pixel along x
    double carrierY = 0.0;  // cycles per pixel along y (rows top-down)
    double mean = 0.5;      // fraction of the full scale
    double contrast = 0.5;  // modulation relative to the mean
    double noise = 0.0;     // standard deviation, fraction of the full scale
};

// Reproducible noise seed for one frame.
uint32_t FringeNoiseSeed(uint32_t seed, uint32_t camera, uint32_t sequence, uint32_t frame);

// Renders a top-down image of width x height samples in 0..fullScale:
// fullScale * (mean * (1 + contrast * cos(2 pi (fx x + fy y + phase))) + noise), rounded and clipped.
void RenderFringe(const FringeSettings& settings, double phaseWavelengths, uint32_t noiseSeed, uint32_t width,
                  uint32_t height, uint32_t fullScale, std::vector<uint16_t>& image);

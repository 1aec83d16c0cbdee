/*
 * Builds four short clips sample by sample from sine tones, filtered noise or both, each shaped by
 * an envelope. Every clip starts as a silent buffer of fixed length, is filled in one loop, then
 * passes through Finish for its edge fades and its level. Levels inside the loops are therefore
 * only relative to each other. Oscillator phase and filter state live in locals, so samples must
 * be computed in order.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "WavWriter.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
constexpr float kPeak = 0.5012f;  // -6 dBFS

std::vector<float> Silence(float seconds) { return std::vector<float>(size_t(seconds * kSampleRate), 0.0f); }

float Time(size_t i) { return float(i) / kSampleRate; }

// A fast attack and an exponential decay: the shape of anything struck.
float Strike(float t, float attack, float decay) {
    // Both branches give 1 at t = attack; after that the level falls to about 37% every decay
    // seconds.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Raised-cosine ramps at both ends so the first and last samples are silent.
void Fade(std::vector<float>& s, float in, float out) {
    const size_t nIn = size_t(in * kSampleRate), nOut = size_t(out * kSampleRate);
    // The gain is 0 at i = 0 and nears 1 at the end of the ramp; 0.0008 s gives 35 samples. The
    // size check covers clips shorter than a ramp.
    for (size_t i = 0; i < nIn && i < s.size(); ++i) s[i] *= 0.5f - 0.5f * std::cos(kPi * i / nIn);
    for (size_t i = 0; i < nOut && i < s.size(); ++i) s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * i / nOut);
}

void Normalise(std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // An all-zero clip stays as it is, avoiding a division by zero.
    if (peak > 0.0f)
        for (float& v : s) v *= kPeak / peak;
}

std::vector<float> Finish(std::vector<float> s, float fadeIn, float fadeOut) {
    // Fading can lower the loudest sample, so the level is set afterwards; the other order could
    // leave the peak below kPeak.
    Fade(s, fadeIn, fadeOut);
    Normalise(s);
    return s;
}

// Chamberlin state-variable filter; stable while the centre stays below ~fs/6.
struct BandPass {
    float low = 0, band = 0;
    float Step(float in, float centre, float damping) {
        // The coefficient is recomputed per sample so the centre can sweep. low and band carry
        // over between calls, so each sound needs its own filter.
        const float f = 2.0f * std::sin(kPi * centre / kSampleRate);
        low += f * band;
        const float high = in - low - damping * band;
        band += f * high;
        return band;
    }
};

}  // namespace

std::vector<float> SynthPick() {
    std::vector<float> s = Silence(0.060f);
    Rng rng(101);
    float phase = 0.0f, lowNoise = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // Pitch glides up an octave-ish: the "lift" in the tick.
        const float freq = 1100.0f + 800.0f * std::min(1.0f, t / 0.03f);
        // The phase is accumulated because the frequency changes; multiplying the current
        // frequency by t would bend the pitch wrongly.
        phase += kTwoPi * freq / kSampleRate;
        const float tone = std::sin(phase) + 0.25f * std::sin(2 * phase);
        const float noise = rng.Uniform() * 2 - 1;
        // lowNoise follows the slow part of the noise, so noise - lowNoise below keeps the bright
        // part for the contact tick.
        lowNoise += 0.35f * (noise - lowNoise);
        s[i] = tone * Strike(t, 0.002f, 0.014f) + 0.5f * (noise - lowNoise) * Strike(t, 0.0005f, 0.002f);
    }
    return Finish(std::move(s), 0.0008f, 0.008f);
}

std::vector<float> SynthDrop() {
    std::vector<float> s = Silence(0.080f);
    Rng rng(202);
    float phase = 0.0f, low = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // A body that sags in pitch as it settles, plus a muffled contact click.
        const float freq = 70.0f + 120.0f * std::exp(-t / 0.015f);
        phase += kTwoPi * freq / kSampleRate;
        // Here the smoothed noise itself is used, which makes the click dull.
        low += 0.12f * ((rng.Uniform() * 2 - 1) - low);
        s[i] = std::sin(phase) * Strike(t, 0.0015f, 0.022f) + 1.6f * low * Strike(t, 0.0005f, 0.004f);
    }
    return Finish(std::move(s), 0.0008f, 0.012f);
}

std::vector<float> SynthReverse() {
    std::vector<float> s = Silence(0.120f);
    Rng rng(303);
    BandPass filter;
    const float length = float(s.size()) / kSampleRate;
    for (size_t i = 0; i < s.size(); ++i) {
        // u runs from 0 to just under 1; both envelope branches meet at 1 when u = 0.3.
        const float u = Time(i) / length;
        // Swells quickly, trails off slowly, brightening as the card turns.
        const float env = u < 0.3f ? std::sin(kPi * 0.5f * u / 0.3f) : std::pow(std::cos(kPi * 0.5f * (u - 0.3f) / 0.7f), 2);
        const float centre = 1500.0f + 3000.0f * u;
        s[i] = filter.Step(rng.Uniform() * 2 - 1, centre, 0.9f) * env;
    }
    return Finish(std::move(s), 0.002f, 0.01f);
}

std::vector<float> SynthClick() {
    std::vector<float> s = Silence(0.040f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // The pitch is constant, so the phase can come straight from the time.
        const float phase = kTwoPi * 1000.0f * t;
        s[i] = (std::sin(phase) + 0.2f * std::sin(2 * phase)) * Strike(t, 0.0015f, 0.009f);
    }
    return Finish(std::move(s), 0.001f, 0.008f);
}

}  // namespace assetgen

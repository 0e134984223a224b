// Short interface sounds, synthesised and stored as 16-bit mono PCM WAVE files.

#include "artwork.h"
#include "writer.h"

#include <QBuffer>
#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace artwork {
namespace {

constexpr int kSampleRate = 22050;
constexpr quint16 kChannels = 1;
constexpr quint16 kBitsPerSample = 16;

using Signal = std::vector<double>; // samples in [-1, 1]

struct Partial
{
    double ratio; // frequency relative to the note
    double amplitude;
    double decay; // seconds for the partial to fall to 1/e
};

struct Note
{
    double start;     // seconds
    double frequency; // Hz
    double gain;
};

QByteArray wave(const Signal &signal)
{
    const quint32 dataBytes = static_cast<quint32>(signal.size() * sizeof(qint16));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setByteOrder(QDataStream::LittleEndian);

    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << kChannels << quint32(kSampleRate)
        << quint32(kSampleRate * kChannels * kBitsPerSample / 8)
        << quint16(kChannels * kBitsPerSample / 8) << kBitsPerSample;
    out.writeRawData("data", 4);
    out << dataBytes;
    for (double sample : signal)
        out << qint16(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
    return bytes;
}

Signal silence(double seconds)
{
    return Signal(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0);
}

// Adds a struck note: a few decaying partials with a short linear attack.
void strike(Signal &signal, const Note &note, std::initializer_list<Partial> partials,
            double attack)
{
    const auto first = static_cast<size_t>(std::lround(note.start * kSampleRate));
    for (size_t i = first; i < signal.size(); ++i) {
        const double t = double(i - first) / kSampleRate;
        const double rise = std::min(1.0, t / attack);
        double value = 0.0;
        for (const Partial &partial : partials)
            value += partial.amplitude * std::exp(-t / partial.decay) *
                     std::sin(2.0 * std::numbers::pi * note.frequency * partial.ratio * t);
        signal[i] += note.gain * rise * value;
    }
}

// Raised-cosine ramp: 0 at the very edge, 1 from `length` samples inwards.
double edgeRamp(size_t distanceFromEdge, size_t length)
{
    if (distanceFromEdge >= length)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * double(distanceFromEdge) / double(length));
}

// Removes any DC offset, scales to `peak` and ramps both ends to exactly zero,
// so the sound neither starts nor stops with a step.
void finish(Signal &signal, double peak, double fadeOutSeconds)
{
    constexpr double kFadeInSeconds = 0.0003;
    double mean = 0.0;
    for (double s : signal)
        mean += s;
    mean /= double(signal.size());
    double largest = 0.0;
    for (double &s : signal) {
        s -= mean;
        largest = std::max(largest, std::abs(s));
    }
    const auto fadeIn = static_cast<size_t>(kFadeInSeconds * kSampleRate);
    const auto fadeOut = static_cast<size_t>(fadeOutSeconds * kSampleRate);
    for (size_t i = 0; i < signal.size(); ++i) {
        const size_t left = signal.size() - 1 - i;
        signal[i] *= edgeRamp(i, fadeIn) * edgeRamp(left, fadeOut) * peak / largest;
    }
}

Signal click()
{
    Signal signal = silence(0.032);
    strike(signal, {0.0, 1400.0, 1.0},
           {{1.0, 1.0, 0.0035}, {0.57, 0.6, 0.005}, {2.3, 0.25, 0.0018}}, 0.0004);
    finish(signal, 0.45, 0.008);
    return signal;
}

Signal chime()
{
    Signal signal = silence(0.55);
    const std::initializer_list<Partial> bell{
        {1.0, 1.0, 0.22}, {2.0, 0.30, 0.10}, {3.0, 0.12, 0.05}, {4.2, 0.05, 0.03}};
    strike(signal, {0.0, 1318.5, 0.8}, bell, 0.004);  // E6
    strike(signal, {0.14, 1046.5, 1.0}, bell, 0.004); // C6
    finish(signal, 0.6, 0.1);
    return signal;
}

} // namespace

void writeSounds(Writer &writer)
{
    writer.bytes(QStringLiteral("sounds/click.wav"), wave(click()));
    writer.bytes(QStringLiteral("sounds/About.wav"), wave(chime()));
}

} // namespace artwork

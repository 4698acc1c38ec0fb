#pragma once

// The synthesizer's voices. Each renders one note (or hit) to a mono buffer that
// starts at the note's onset and lasts until it has died away.

#include "audio/Dsp.h"

#include <cstdint>
#include <vector>

namespace assetgen::instruments {

using Buffer = std::vector<float>;
using Shape = dsp::Oscillator::Shape;

// Three detuned oscillators through a slowly opening low-pass: chords and drones.
struct PadTone {
    Shape shape = Shape::Saw;
    double brightness = 0.4;  // 0 dark .. 1 bright
    double attack = 1.2, release = 2.0;
    double detune = 0.1;      // semitones between the voices
    double sub = 0.25;        // sine an octave below
};
Buffer pad(double midi, double hold, const PadTone& tone, uint64_t seed);
// The same voice held for exactly `loopFrames`, periodic over them: every
// oscillator and sweep completes whole cycles, and the filters are run in, so
// the buffer repeats without a seam.
Buffer loopDrone(double midi, int loopFrames, const PadTone& tone, uint64_t seed);

// Plucked string (Karplus-Strong): guitars, harps, pizzicato.
Buffer pluck(double midi, double decaySeconds, double brightness, uint64_t seed);

// Two-operator FM bell; `ratio` sets the timbre (3.5 glassy, 1.4 gong-like).
Buffer bell(double midi, double decaySeconds, double ratio, double index);

// FM electric piano with a short tine.
Buffer electricPiano(double midi, double hold, double velocity);

// Bass: oscillator plus sub sine through an enveloped low-pass.
Buffer bass(double midi, double hold, Shape shape, double cutoffHz, double envAmount);

// A melodic lead with vibrato and an optional glide from another note.
struct LeadTone {
    Shape shape = Shape::Square;
    double cutoffHz = 2500;
    double vibratoDepth = 0.12;  // semitones
    double vibratoRate = 5.2;
    double glideFrom = -1;       // MIDI note to slide from, or < 0
    double pulseWidth = 0.5;
    double attack = 0.02, release = 0.15;
};
Buffer lead(double midi, double hold, const LeadTone& tone);

// Short filtered synth note for arpeggios.
Buffer arp(double midi, double hold, Shape shape, double cutoffHz, double decay);

// Whistle: sine with vibrato and breath.
Buffer whistle(double midi, double hold, uint64_t seed);

// Drums and percussion.
Buffer kick(double punch, double decay);
Buffer snare(double tone, uint64_t seed);
Buffer hat(bool open, uint64_t seed);
Buffer clap(uint64_t seed);
Buffer woodblock(double midi);
Buffer tom(double midi, double decay);
Buffer shaker(uint64_t seed);

// A noise swell whose band sweeps from `fromHz` to `toHz`.
Buffer swell(double seconds, double fromHz, double toHz, uint64_t seed);

}  // namespace assetgen::instruments

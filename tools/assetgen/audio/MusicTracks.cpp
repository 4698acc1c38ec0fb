// The thirteen music loops. Each is composed here note by note (with seeded
// variation), so every track has its own tempo, key, instruments and mood, and
// renders to the same samples on every run.
#include "audio/MusicTracks.h"

#include "audio/Score.h"

#include <cmath>
#include <functional>
#include <string>

namespace assetgen {

namespace {

using namespace instruments;
using music::degree;

// The values fill Send in the order its fields are declared, so reordering those fields would
// silently swap them in the calls below.
Send send(double gain, double pan = 0, double reverb = 0.2, double echo = 0) { return {gain, pan, reverb, echo}; }

using Chord = std::vector<int>;

// Holds each chord for `beatsPerChord` beats, cycling through `chords` for the
// whole loop; the notes of a chord are spread across the stereo field.
void padChords(Score& s, const std::vector<Chord>& chords, double beatsPerChord, const PadTone& tone,
               const Send& base, double spread = 0.6) {
    // beatsPerChord should divide the loop: 64 beats at 16 per chord give 4 chords, while a
    // remainder would be rounded to a gap or an overrun. The chord list must not be empty, as its
    // size is used as a divisor.
    int count = static_cast<int>(std::lround(s.totalBeats() / beatsPerChord));
    for (int i = 0; i < count; ++i) {
        const Chord& chord = chords[i % chords.size()];
        for (size_t n = 0; n < chord.size(); ++n) {
            Send note = base;
            // Replaces the pan of `base`. Four notes with spread 0.6 land at -0.6, -0.2, 0.2 and
            // 0.6; a single note is centred, which also avoids dividing by zero.
            note.pan = chord.size() > 1 ? spread * (2.0 * n / (chord.size() - 1) - 1) : 0;
            // The hold fills the chord's whole slot and pad adds its release on top, so a chord
            // fades out under the attack of the next one.
            double hold = beatsPerChord * s.beatSeconds();
            s.add(i * beatsPerChord, pad(chord[n], hold, tone, s.nextSeed()), note, 0);
        }
    }
}

// A drum or percussion line from a text pattern of sixteenth notes per bar:
// 'X' accented hit, 'x' normal, 'o' soft, '.' rest. Plays in bars [from, to).
void pattern(Score& s, const std::string& steps, int from, int to, const std::function<Buffer()>& hit,
             const Send& base, double humanize = 0.003) {
    // The length of the text sets the grid: sixteen characters in a bar of four beats make steps
    // of a quarter beat.
    int perBar = static_cast<int>(steps.size());
    for (int bar = from; bar < to; ++bar)
        for (int i = 0; i < perBar; ++i) {
            char c = steps[i];
            if (c == '.') continue;
            Send note = base;
            // Any character other than 'X', 'x' and '.' is played as a soft hit at 0.45, so a
            // typing slip in a pattern sounds instead of failing.
            note.gain *= c == 'X' ? 1.0 : c == 'x' ? 0.72 : 0.45;
            // hit() is called anew for each stroke, so the noise drums can take a fresh seed and
            // no two strokes need be identical. The cast to double keeps step 1 of 16 at a quarter
            // beat where whole-number division could give 0.
            s.add(bar * s.beatsPerBar() + i * s.beatsPerBar() / static_cast<double>(perBar), hit(), note, humanize);
        }
}

// One melody note. `beat` counts from the start of the phrase, not of the loop, so a phrase can be
// reused at several offsets.
struct Note {
    double beat;
    double midi;
    double beats;  // length
};

void melody(Score& s, const std::vector<Note>& notes, double offsetBeats,
            const std::function<Buffer(double midi, double holdSeconds)>& voice, const Send& base) {
    // Lengths are turned from beats into seconds here. The voice may ignore them, as the bells and
    // plucks below do, since their own decay sets how long they ring.
    for (const Note& n : notes) s.add(offsetBeats + n.beat, voice(n.midi, n.beats * s.beatSeconds()), base);
}

// Noise texture that sweeps through a band, periodic over the loop. It is
// rendered a little past the loop's end and cross-faded into its start.
void windTexture(Score& s, double lowHz, double highHz, double gain, double pan, uint64_t seed) {
    const int frames = s.frames();
    const int fade = dsp::seconds(1.5);
    // The extra 1.5 s at the end is what the fade below blends into the start.
    Buffer b(frames + fade);
    dsp::Noise noise(seed);
    dsp::StateVariableFilter band(dsp::StateVariableFilter::Mode::Band);
    dsp::OnePole smooth;
    Random rnd(seed);
    double p1 = rnd.uniform(), p2 = rnd.uniform();
    double hz = lowHz, gust = 1;
    for (int i = 0; i < frames + fade; ++i) {
        if (i % 32 == 0) {  // the sweep moves at control rate
            // The position wraps at the loop's end, so the overrun goes through the same sweep and
            // gust as the opening it is blended with.
            double u = static_cast<double>(i % frames) / frames;  // position in the loop
            // Whole numbers of cycles (2, 5 and, for the gust, 3) bring the movement back to its
            // start at the seam. The depths add up to 0.5, so sweep stays between 0 and 1 and hz
            // between lowHz and highHz.
            double sweep = 0.5 + 0.32 * dsp::sinCycles(2 * u + p1) + 0.18 * dsp::sinCycles(5 * u + p2);
            // Moves by equal ratios: halfway between 250 and 1600 Hz is about 632 Hz, not 925.
            hz = lowHz * std::pow(highHz / lowHz, sweep);
            gust = 0.55 + 0.45 * dsp::sinCycles(3 * u + p2);
        }
        b[i] = static_cast<float>(smooth.lowpass(band.process(noise.next(), hz, 2.5), 6000) * gust * 0.6);
    }
    for (int i = 0; i < fade; ++i) {
        // Sine and cosine gains keep the summed power constant for two unrelated stretches of
        // noise, where a straight cross-fade would dip in the middle. At i = 0 the result is
        // b[frames], the sample that follows the last one kept, so the loop closes without a step.
        double th = 0.5 * M_PI * i / fade;
        b[i] = static_cast<float>(b[i] * std::sin(th) + b[frames + i] * std::cos(th));
    }
    // The overrun has to go before placing: LoopMix wraps whatever passes the end, so it would be
    // added on top of the start a second time.
    b.resize(frames);
    s.mix().place(0, b, send(gain, pan, 0.35, 0));
}

// A drone held through the whole loop.
void drone(Score& s, double midi, const PadTone& tone, const Send& base) {
    // The buffer is exactly one loop long, so it covers the mix once from frame 0. Since loopDrone
    // does not read attack and release, the drones below pass 0 for both.
    s.mix().place(0, loopDrone(midi, s.frames(), tone, s.nextSeed()), base);
}

// Call this once all notes are in, because it renders the mix as it stands. Reverb damping, echo
// tone and echo level keep the defaults of LoopMix::Effects.
std::vector<float> finish(Score& s, double reverbRoom, double echoBeats, double echoFeedback, double reverbWet = 1.0) {
    LoopMix::Effects fx;
    fx.reverbRoom = reverbRoom;
    fx.reverbWet = reverbWet;
    // The echo time is given in beats so that repeats stay in rhythm at any tempo: 0.75 beats at
    // 80 bpm is 0.5625 s, or 24806 frames. Zero beats gives zero frames, which render takes as no
    // echo.
    fx.echoFrames = echoBeats > 0 ? static_cast<int>(std::lround(echoBeats * s.beatSeconds() * dsp::kSampleRate)) : 0;
    fx.echoFeedback = echoFeedback;
    return s.mix().render(fx);
}

// ---------------------------------------------------------------------------

// Level music: airy pads drifting on solar wind, with far-off glass bells.
std::vector<float> spacialWinds() {
    Score s(70, 16, 4, 0x5AC1A1);
    // Two winds with different seeds and bands, one on each side, stay unrelated to each other and
    // so sound wide.
    windTexture(s, 250, 1600, 0.5, -0.6, 11);
    windTexture(s, 300, 1900, 0.5, 0.6, 12);
    const std::vector<Chord> chords = {{50, 57, 60, 64, 69}, {43, 55, 59, 62, 69}, {41, 57, 60, 64, 67}, {48, 55, 62, 64, 67}};
    // The tone's values are shape, brightness, attack, release, detune and sub, in that order.
    // Four chords of 16 beats fill the 64 beats exactly once.
    padChords(s, chords, 16, {Shape::Saw, 0.28, 2.5, 3.0, 0.12, 0.2}, send(0.42, 0, 0.5));
    drone(s, 38, {Shape::Triangle, 0.1, 0, 0, 0.05, 0.4}, send(0.35, 0, 0.1));
    const std::vector<Note> bells = {{2, 81, 2}, {3.5, 86, 2}, {6, 88, 3}, {12, 84, 2}, {13.5, 81, 4},
                                     {18, 79, 2}, {19, 81, 2}, {22, 86, 4}, {28, 88, 2}, {29.5, 84, 3},
                                     {34, 86, 2}, {35, 81, 2}, {38, 79, 4}, {44, 76, 2}, {45.5, 79, 2},
                                     {48, 81, 4}, {54, 84, 2}, {55.5, 86, 3}, {60, 81, 4}};
    // The lambda drops the note's length. A bell with a 3.5 s decay lasts 4.2 s, nearly five beats
    // at this tempo, so the one struck at beat 60 still rings when the loop starts over.
    melody(s, bells, 0, [](double m, double) { return bell(m, 3.5, 3.5, 2.2); }, send(0.22, 0.3, 0.6, 0.45));
    return finish(s, 0.92, 1.5, 0.5);
}

// Level music: a deep, slow haze of low pads, sub drone and a faint heartbeat.
std::vector<float> deepHaze() {
    Score s(60, 16, 4, 0xDEE9A2E);
    // With a detune of 0 the three voices share one frequency, so no beating disturbs the bottom
    // of the mix; their random start phases affect only how strongly they add up.
    drone(s, 24, {Shape::Sine, 0.05, 0, 0, 0.0, 0.0}, send(0.5, 0, 0.05));
    drone(s, 31, {Shape::Triangle, 0.08, 0, 0, 0.04, 0.0}, send(0.25, 0, 0.1));
    windTexture(s, 120, 500, 0.35, 0, 21);
    const std::vector<Chord> chords = {{48, 55, 62, 63}, {44, 55, 60, 63}, {39, 55, 58, 62}, {46, 53, 60, 62}};
    padChords(s, chords, 16, {Shape::Triangle, 0.22, 3.0, 3.5, 0.08, 0.3}, send(0.55, 0, 0.55));
    // Taken by reference, so the choices below advance the score's own generator rather than a
    // copy of it.
    Random& r = s.random();
    const int notes[] = {60, 63, 67, 70, 72, 67, 63, 62};
    for (int i = 0; i < 32; ++i) {
        // Roughly a third of the 32 slots stay empty, which keeps the plucks from sounding like a
        // regular pulse.
        if (r.chance(0.35)) continue;
        // Steps of 3 through 8 notes reach all of them before repeating, as 3 and 8 share no
        // factor, and the random offset blurs the order.
        double m = notes[(i * 3 + r.below(3)) % 8];
        s.add(i * 2 + 0.5, pluck(m, 2.5, 0.25, s.nextSeed()), send(0.3, r.range(-0.6, 0.6), 0.5, 0.5));
    }
    for (int bar = 0; bar < 16; ++bar) {
        s.add(bar * 4, kick(0.4, 0.5), send(0.42, 0, 0.08), 0);
        // The second, weaker thump comes 0.4 beats after the first, which at 60 bpm is 0.4 s: the
        // two halves of a heartbeat.
        s.add(bar * 4 + 0.4, kick(0.3, 0.45), send(0.28, 0, 0.08), 0);
    }
    return finish(s, 0.9, 1.0, 0.55);
}

// Level music: warm, floating major-seventh harmony with a glittering harp.
std::vector<float> ambientB() {
    Score s(80, 20, 4, 0xA3B1E27);
    const std::vector<Chord> chords = {{47, 59, 63, 66, 70}, {47, 61, 65, 68, 73}, {44, 56, 63, 66, 70}, {40, 56, 59, 63, 68}};
    padChords(s, chords, 20, {Shape::Saw, 0.45, 1.8, 2.5, 0.1, 0.2}, send(0.4, 0, 0.45));
    const int up[] = {0, 1, 2, 3, 4, 3, 2, 1};
    // The harp runs in eighth notes, 160 over 20 bars. Forty of them make 20 beats, so dividing by
    // 40 below changes chord together with the pads.
    for (int beat8 = 0; beat8 < 20 * 8; ++beat8) {
        const Chord& c = chords[(beat8 / 40) % 4];
        // Skips the chord's bass note at index 0. With five notes the remainder by 4 maps the
        // figure 0 1 2 3 4 3 2 1 to indices 1 2 3 4 1 4 3 2.
        int idx = 1 + up[beat8 % 8] % (static_cast<int>(c.size()) - 1);
        double m = c[idx] + 12;
        s.add(beat8 * 0.5, pluck(m, 1.8, 0.55, s.nextSeed()), send(0.2, (beat8 % 2) ? 0.45 : -0.45, 0.4, 0.2));
    }
    const std::vector<Note> glass = {{6, 87, 2}, {14, 85, 2}, {26, 82, 2}, {34, 87, 2}, {46, 89, 2}, {54, 85, 2},
                                     {66, 82, 2}, {74, 80, 2}};
    melody(s, glass, 0, [](double m, double) { return bell(m, 3.0, 3.5, 1.8); }, send(0.18, -0.2, 0.6, 0.4));
    // Shaker and kick join at bars 4 and 8 and play to the end, so the return to bar 0 thins the
    // music out again.
    pattern(s, "o.x.o.x.o.x.o.xo", 4, 20, [&] { return shaker(s.nextSeed()); }, send(0.22, 0.25, 0.2));
    pattern(s, "x.......x.......", 8, 20, [] { return kick(0.35, 0.35); }, send(0.38, 0, 0.05));
    return finish(s, 0.85, 0.75, 0.35);
}

// Level music: hopeful, steady pulse; a plucked figure that finds its tune.
std::vector<float> findingTheBalance() {
    Score s(96, 24, 4, 0xBA1A2CE);
    // G  D/F#  Em  C, two bars each.
    const std::vector<Chord> chords = {{43, 55, 59, 62}, {42, 57, 62, 66}, {40, 55, 59, 64}, {36, 55, 60, 64}};
    padChords(s, chords, 8, {Shape::Saw, 0.3, 0.8, 1.5, 0.1, 0.0}, send(0.22, 0, 0.4));
    const int figure[] = {0, 2, 3, 2, 1, 2, 3, 2};
    for (int e = 0; e < 24 * 8; ++e) {
        // Sixteen eighth notes are two bars, the same span as the 8 beats per chord given to
        // padChords.
        const Chord& c = chords[(e / 16) % 4];
        int tone = figure[e % 8];
        // Tones 0 to 2 are the chord's upper notes and 3 is the lowest of these an octave higher.
        // Over the first chord the figure plays 55 62 67 62 59 62 67 62.
        double m = c[1 + tone % 3] + (tone == 3 ? 12 : 0);
        // The pan swings once in about nine notes, so it drifts slowly against the eight-note
        // figure.
        s.add(e * 0.5, pluck(m, 1.2, 0.6, s.nextSeed()), send(0.3, 0.3 * std::sin(e * 0.7), 0.25, 0.12));
    }
    for (int bar = 0; bar < 24; ++bar) {
        int root = chords[(bar / 2) % 4][0];
        // The hold of 0.4 is in seconds, unlike the lengths in Note. The notes at beats 0 and 2.5
        // coincide with the kick pattern below, whose hits are at steps 0 and 10.
        for (double b : {0.0, 1.5, 2.5}) s.add(bar * 4 + b, bass(root, 0.4, Shape::Saw, 380, 2.0), send(0.45, 0, 0.05));
    }
    pattern(s, "x.........x.....", 0, 24, [] { return kick(0.6, 0.35); }, send(0.55, 0, 0.05));
    pattern(s, "....x.......x...", 8, 24, [&] { return snare(0.5, s.nextSeed()); }, send(0.32, 0.05, 0.25));
    pattern(s, "x.o.x.o.x.o.x.oo", 4, 24, [&] { return hat(false, s.nextSeed()); }, send(0.22, -0.3, 0.1));
    // The tune arrives in the second half: G major pentatonic, answered each time.
    const std::vector<Note> tune = {{0, 71, 1}, {1, 74, 0.5}, {1.5, 76, 1.5}, {4, 74, 1}, {5, 71, 1}, {6, 69, 2},
                                    {8, 67, 1}, {9, 69, 0.5}, {9.5, 71, 1.5}, {12, 74, 1.5}, {13.5, 71, 0.5}, {14, 69, 2},
                                    {16, 71, 1}, {17, 74, 0.5}, {17.5, 79, 1.5}, {20, 78, 1}, {21, 76, 1}, {22, 74, 2},
                                    {24, 72, 1}, {25, 71, 1}, {26, 69, 1}, {27, 67, 1}, {28, 69, 3}};
    LeadTone lt;
    lt.shape = Shape::Square;
    lt.cutoffHz = 1900;
    lt.pulseWidth = 0.35;
    // The tune fills 32 beats and enters at bar 8. It returns at bar 16 an octave higher and
    // quieter, on the other side of the centre.
    melody(s, tune, 32, [&](double m, double h) { return lead(m, h, lt); }, send(0.3, 0.1, 0.3, 0.28));
    melody(s, tune, 64, [&](double m, double h) { return lead(m + 12, h, lt); }, send(0.2, -0.1, 0.3, 0.28));
    return finish(s, 0.75, 0.75, 0.3);
}

// Level music: an arpeggio that keeps climbing and opening, drums kicking in.
std::vector<float> rising() {
    Score s(100, 28, 4, 0x215126);
    const std::vector<Chord> chords = {{40, 52, 55, 59}, {36, 52, 55, 60}, {43, 55, 59, 62}, {38, 54, 57, 62}};
    padChords(s, chords, 4, {Shape::Saw, 0.35, 0.4, 1.0, 0.12, 0.0}, send(0.2, 0, 0.4));
    const int order[] = {0, 1, 2, 3, 1, 2, 3, 4};
    for (int step = 0; step < 28 * 16; ++step) {
        const Chord& c = chords[(step / 16) % 4];
        int k = order[step % 8];
        // Index 0 would be the bass note, so it is replaced by c[1], and 4 stands for c[1] an
        // octave up. Over the first chord the eight steps are 64 64 67 71 64 67 71 76.
        double m = (k == 4 ? c[1] + 12 : c[k == 0 ? 1 : k]) + 12;
        double u = static_cast<double>(step) / (28 * 16);
        // One full cosine cycle over the track: the filter opens from 500 Hz to 3700 Hz in the
        // middle and closes again, so it has the same value on both sides of the loop point.
        double cutoff = 500 + 3200 * (0.5 - 0.5 * std::cos(dsp::kTwoPi * u));
        s.add(step * 0.25, arp(m, 0.1, Shape::Saw, cutoff, 0.12), send(0.3, (step % 2) ? 0.35 : -0.35, 0.2, 0.2), 0);
    }
    for (int e = 0; e < 28 * 8; ++e) {
        int root = chords[(e / 8) % 4][0];
        s.add(e * 0.5, bass(root, 0.22, Shape::Square, 320, 2.5), send(0.35, 0, 0.03), 0);
    }
    pattern(s, "x...x...x...x...", 8, 28, [] { return kick(0.8, 0.32); }, send(0.6, 0, 0.03));
    pattern(s, "....x.......x...", 12, 28, [&] { return clap(s.nextSeed()); }, send(0.3, 0, 0.3));
    pattern(s, "..x...x...x...x.", 8, 28, [&] { return hat(true, s.nextSeed()); }, send(0.16, 0.3, 0.1));
    // Starts two bars early and lasts two bars, so it peaks at bar 8 as kick and hats come in.
    s.add(6 * 4, swell(2 * 4 * s.beatSeconds(), 300, 6000, 31), send(0.35, 0, 0.4));
    // This one peaks at bar 28, the loop's end, and so leads back into bar 0.
    s.add(26 * 4, swell(2 * 4 * s.beatSeconds(), 300, 6000, 32), send(0.35, 0, 0.4));
    return finish(s, 0.7, 0.75, 0.35);
}

// Level music: a space western; twangy strings, a lonesome whistle, hooves.
std::vector<float> martianCowboy() {
    Score s(92, 24, 4, 0xC0B0, 0.6);
    // Am  G  F  E, two bars each.
    const std::vector<Chord> chords = {{45, 57, 60, 64}, {43, 55, 59, 62}, {41, 57, 60, 65}, {40, 56, 59, 64}};
    for (int bar = 0; bar < 24; ++bar) {
        const Chord& c = chords[(bar / 2) % 4];
        for (int beat = 0; beat < 4; ++beat) {
            double b = bar * 4 + beat;
            if (beat % 2 == 0) {
                // The bass alternates between the root on the first beat and the fifth, 7
                // semitones up, on the third: 45 and 52 over the first chord.
                double m = beat == 0 ? c[0] : c[0] + 7;
                s.add(b, pluck(m, 1.4, 0.45, s.nextSeed()), send(0.55, -0.2, 0.2));
            } else {
                // The chord's upper notes follow one another by 0.0075 beats, about 5 ms, from low
                // to high like a strum.
                for (size_t n = 1; n < c.size(); ++n)
                    s.add(b + 0.03 * n / 4, pluck(c[n], 0.7, 0.7, s.nextSeed()), send(0.3, 0.25, 0.2), 0.001);
            }
        }
    }
    const std::vector<Note> call = {{0, 69, 2}, {2, 76, 3}, {5.5, 74, 0.5}, {6, 72, 1}, {7, 71, 1},
                                    {8, 69, 4},  {14, 64, 1}, {15, 67, 1},   {16, 69, 2}, {18, 72, 2},
                                    {20, 71, 1.5}, {21.5, 67, 0.5}, {22, 64, 2}, {24, 68, 2}, {26, 71, 2}, {28, 69, 4}};
    // The call is raised an octave and covers beats 32 to 64, which leaves the first and last
    // eight bars to the strings and percussion.
    melody(s, call, 32, [&](double m, double h) { return whistle(m + 12, h, s.nextSeed()); }, send(0.32, 0.1, 0.55, 0.35));
    pattern(s, "x.o.x.o.x.o.x.o.", 0, 24, [] { return woodblock(84); }, send(0.2, 0.5, 0.15));
    // The lower block falls on the steps where the higher one plays softly, and the alternation of
    // the two makes the hoofbeats.
    pattern(s, "..x...x...x...x.", 0, 24, [] { return woodblock(79); }, send(0.16, 0.4, 0.15));
    pattern(s, "x.......x.......", 8, 24, [] { return kick(0.4, 0.4); }, send(0.4, 0, 0.1));
    // A detune of 0.25 semitones makes this very quiet drone shimmer behind the strings.
    drone(s, 57, {Shape::Saw, 0.18, 0, 0, 0.25, 0.0}, send(0.08, 0, 0.6));
    return finish(s, 0.85, 1.5, 0.4);
}

// Level music: mellow electric piano over a lazy, swung lo-fi beat.
std::vector<float> chillDenoumont() {
    Score s(84, 24, 4, 0xC4177D, 0.5);
    // Fmaj7  Am7  Dm7  Bbmaj7, two bars each.
    const std::vector<Chord> chords = {{53, 57, 60, 64}, {57, 60, 64, 67}, {50, 57, 60, 65}, {46, 57, 62, 65}};
    for (int bar = 0; bar < 24; ++bar) {
        const Chord& c = chords[(bar / 2) % 4];
        // Two chords a bar, the second softer and off the beat. The holds are in beats and become
        // seconds at the call below.
        for (auto [b, hold, vel] : {std::tuple<double, double, double>{0, 1.4, 0.7}, {2.5, 1.0, 0.5}}) {
            // The notes are spread by 0.012 beats each like a rolled chord, and panned from -0.3
            // to 0.3. The lowest goes up an octave to make room for the bass.
            for (size_t n = 0; n < c.size(); ++n)
                s.add(bar * 4 + b + 0.012 * n, electricPiano(c[n] + (n == 0 ? 12 : 0), hold * s.beatSeconds(), vel),
                      send(0.3, -0.3 + 0.2 * n, 0.3, 0.1), 0.002);
        }
        // Roots above 52 drop two octaves and the others one, which keeps the bass in a narrow low
        // range: 53, 57, 50 and 46 become 29, 33, 38 and 34.
        int root = c[0] - 12 - (c[0] > 52 ? 12 : 0);
        s.add(bar * 4, bass(root, 1.2, Shape::Triangle, 500, 1.0), send(0.55, 0, 0.03));
        s.add(bar * 4 + 2.5, bass(root + 7, 0.5, Shape::Triangle, 500, 1.0), send(0.45, 0, 0.03));
    }
    pattern(s, "x......x..x.....", 0, 24, [] { return kick(0.5, 0.3); }, send(0.5, 0, 0.04));
    pattern(s, "....x.......x...", 0, 24, [&] { return snare(0.3, s.nextSeed()); }, send(0.3, 0.05, 0.2));
    pattern(s, "x.x.x.x.x.x.x.xo", 0, 24, [&] { return hat(false, s.nextSeed()); }, send(0.16, 0.3, 0.05));
    // The bells are 16 beats apart and come two beats before each four-bar boundary, as a small
    // pickup to it.
    const std::vector<Note> sparkle = {{14, 84, 1}, {30, 81, 1}, {46, 88, 1}, {62, 84, 1}, {78, 86, 1}, {94, 81, 1}};
    melody(s, sparkle, 0, [](double m, double) { return bell(m, 2.2, 3.5, 1.5); }, send(0.16, 0.4, 0.5, 0.4));
    return finish(s, 0.7, 0.75, 0.3);
}

// Level music: something is coming; a tolling bell, low drums, dissonance.
std::vector<float> darknessIsComing() {
    Score s(72, 18, 4, 0xDA2C);
    drone(s, 26, {Shape::Saw, 0.12, 0, 0, 0.14, 0.5}, send(0.45, 0, 0.2));
    drone(s, 38, {Shape::Saw, 0.1, 0, 0, 0.22, 0.0}, send(0.22, 0, 0.3));
    // D-Eb-A cluster, Bb, Gm, Eb over D: phrygian gloom, three bars each.
    const std::vector<Chord> chords = {{50, 51, 57}, {46, 53, 58}, {43, 50, 55, 58}, {51, 55, 58, 62}};
    // Three bars a chord give six slots for four chords, so the first two are heard twice and the
    // loop goes from the second chord back to the first.
    padChords(s, chords, 12, {Shape::Saw, 0.2, 2.0, 2.5, 0.18, 0.0}, send(0.35, 0, 0.5));
    // A toll lasts 7.2 s and the next follows after two bars, about 6.7 s, so the tails overlap.
    for (int bar = 0; bar < 18; bar += 2) s.add(bar * 4, bell(38, 6.0, 1.4, 3.0), send(0.4, 0, 0.6, 0.2));
    pattern(s, "x.....x.....x...", 6, 18, [] { return tom(38, 0.5); }, send(0.5, -0.15, 0.35));
    pattern(s, "..........x...x.", 10, 18, [] { return tom(45, 0.4); }, send(0.35, 0.2, 0.35));
    // Swells start at bars 4, 10 and 16 and take two bars to peak. The first leads into the toms
    // at bar 6 and the last into the start of the loop. Adding the bar to the seed gives each its
    // own noise.
    for (int bar = 4; bar < 18; bar += 6) s.add(bar * 4, swell(8 * s.beatSeconds(), 150, 2500, 40 + bar), send(0.3, 0, 0.5));
    // A slow attack and a wide, unhurried vibrato turn the ordinary lead voice into a wail.
    LeadTone ghost;
    ghost.shape = Shape::Triangle;
    ghost.vibratoDepth = 0.35;
    ghost.vibratoRate = 4.5;
    ghost.attack = 0.4;
    ghost.release = 1.0;
    ghost.cutoffHz = 3000;
    const std::vector<Note> wail = {{0, 74, 3}, {3, 75, 1}, {4, 74, 4}, {12, 69, 2}, {14, 70, 2}, {16, 69, 6}};
    melody(s, wail, 36, [&](double m, double h) { return lead(m, h, ghost); }, send(0.18, 0.2, 0.6, 0.3));
    return finish(s, 0.93, 2.0, 0.4);
}

// Level music: dark and cool; half-time beat, deep bass, minor plucks.
std::vector<float> chillDark() {
    Score s(78, 20, 4, 0xC41DA2);
    // Am9  Fmaj7  Dm9  E7, one bar each.
    const std::vector<Chord> chords = {{45, 57, 60, 64, 71}, {41, 57, 60, 64}, {38, 57, 60, 65, 64}, {40, 56, 59, 62}};
    padChords(s, chords, 4, {Shape::Saw, 0.22, 0.7, 1.2, 0.12, 0.0}, send(0.3, 0, 0.45));
    for (int bar = 0; bar < 20; ++bar) {
        int root = chords[bar % 4][0] - 12;
        // Held for 1.6 s, about two beats, so the note and its release are over before the next
        // bass note at beat 2.75.
        s.add(bar * 4, bass(root, 1.6, Shape::Saw, 200, 1.5), send(0.6, 0, 0.02));
        s.add(bar * 4 + 2.75, bass(root, 0.4, Shape::Saw, 200, 1.5), send(0.45, 0, 0.02));
    }
    pattern(s, "x.........x..x..", 0, 20, [] { return kick(0.7, 0.45); }, send(0.55, 0, 0.03));
    // A single clap in the middle of the bar, where other tracks have two, is what makes the beat
    // feel half as fast.
    pattern(s, "........x.......", 0, 20, [&] { return clap(s.nextSeed()); }, send(0.32, 0, 0.3));
    pattern(s, "x.x.x.x.x.x.xxxx", 0, 20, [&] { return hat(false, s.nextSeed()); }, send(0.14, 0.35, 0.05));
    const std::vector<Note> line = {{0, 76, 0.5}, {0.75, 72, 0.5}, {1.5, 69, 1}, {4, 77, 0.5}, {4.75, 72, 0.5}, {5.5, 69, 1},
                                    {8, 74, 0.5}, {8.75, 72, 0.5}, {9.5, 69, 1}, {12, 71, 0.5}, {12.75, 68, 0.5}, {13.5, 64, 1}};
    // The line is 16 beats long and starts with its second slot, so the first four bars are left
    // to the groove. Its repeats alternate between the two sides.
    for (int rep = 1; rep < 5; ++rep)
        melody(s, line, rep * 16, [&](double m, double) { return pluck(m, 1.2, 0.35, s.nextSeed()); },
               send(0.3, rep % 2 ? 0.3 : -0.3, 0.3, 0.35));
    return finish(s, 0.8, 0.75, 0.4);
}

// Level music: fast and driving; octave bass, sixteenth arps and a hook.
std::vector<float> risingGame() {
    Score s(120, 32, 4, 0x216A3E);
    // Cm  Ab  Eb  Bb, one bar each.
    const std::vector<Chord> chords = {{48, 60, 63, 67}, {44, 60, 63, 68}, {51, 63, 67, 70}, {46, 62, 65, 70}};
    padChords(s, chords, 4, {Shape::Saw, 0.4, 0.2, 0.6, 0.14, 0.0}, send(0.18, 0, 0.3));
    for (int e = 0; e < 32 * 8; ++e) {
        // Odd eighth notes are an octave above the even ones: 36 and 48 over the first chord.
        int root = chords[(e / 8) % 4][0] - 12 + ((e % 2) ? 12 : 0);
        s.add(e * 0.5, bass(root, 0.18, Shape::Saw, 450, 3.0), send(0.4, 0, 0.02), 0);
    }
    for (int step = 0; step < 32 * 16; ++step) {
        const Chord& c = chords[(step / 16) % 4];
        // The note changes with each step and the octave after every three, a cycle of six: 72 75
        // 79 84 87 91 over the first chord. Sixteen is not a multiple of six, so the figure starts
        // at a different point in the next bar.
        double m = c[1 + step % 3] + 12 * (1 + (step / 3) % 2);
        s.add(step * 0.25, arp(m, 0.08, Shape::Square, 2200, 0.08), send(0.18, (step % 2) ? 0.4 : -0.4, 0.15, 0.15), 0);
    }
    pattern(s, "X...X...X...X...", 0, 32, [] { return kick(0.9, 0.3); }, send(0.65, 0, 0.02));
    pattern(s, "....x.......x...", 4, 32, [&] { return clap(s.nextSeed()); }, send(0.34, 0, 0.25));
    pattern(s, "..x...x...x...x.", 0, 32, [&] { return hat(true, s.nextSeed()); }, send(0.15, 0.3, 0.05));
    // The alternating strokes have gains of 0.72 and 0.45, a light accent on each eighth note.
    pattern(s, "xoxoxoxoxoxoxoxo", 8, 32, [&] { return hat(false, s.nextSeed()); }, send(0.12, -0.3, 0.05));
    const std::vector<Note> hook = {{0, 72, 0.5}, {0.5, 75, 0.5}, {1, 79, 1}, {2, 77, 0.5}, {2.5, 75, 0.5}, {3, 74, 1},
                                    {4, 72, 0.5}, {4.5, 75, 0.5}, {5, 80, 1}, {6, 79, 1}, {7, 75, 1},
                                    {8, 75, 0.5}, {8.5, 79, 0.5}, {9, 82, 1}, {10, 80, 0.5}, {10.5, 79, 0.5}, {11, 77, 1},
                                    {12, 74, 0.5}, {12.5, 77, 0.5}, {13, 79, 1.5}, {14.5, 77, 0.5}, {15, 74, 1}};
    LeadTone lt;
    lt.shape = Shape::Saw;
    lt.cutoffHz = 3200;
    lt.vibratoDepth = 0.08;
    // Four rounds of 16 beats from beat 64 fill the second half right up to the loop's end.
    for (int rep = 0; rep < 4; ++rep)
        melody(s, hook, 64 + rep * 16, [&](double m, double h) { return lead(m, h, lt); }, send(0.3, 0.05, 0.25, 0.22));
    // Peaks at bar 16, where the hook enters; the second swell peaks at bar 32 and carries the end
    // into the start.
    s.add(14 * 4, swell(2 * 4 * s.beatSeconds(), 400, 8000, 51), send(0.35, 0, 0.3));
    s.add(30 * 4, swell(2 * 4 * s.beatSeconds(), 400, 8000, 52), send(0.35, 0, 0.3));
    return finish(s, 0.65, 0.75, 0.3);
}

// Menu music: ominous but inviting; swelling pads and a slow bell motif.
std::vector<float> ominousIntro() {
    Score s(66, 16, 4, 0x0A1A0);
    // No detune, as for the lowest drone of deepHaze, so the low note does not waver.
    drone(s, 28, {Shape::Sine, 0.05, 0, 0, 0.0, 0.0}, send(0.45, 0, 0.05));
    // Em(add9)  Cmaj7  Am9  B7sus, four bars each.
    const std::vector<Chord> chords = {{52, 59, 66, 67}, {48, 59, 64, 67}, {45, 59, 60, 64, 67}, {47, 57, 59, 64, 66}};
    padChords(s, chords, 16, {Shape::Saw, 0.32, 2.5, 3.0, 0.12, 0.25}, send(0.45, 0, 0.55));
    const std::vector<Note> motif = {{0, 52, 2}, {2, 55, 2}, {4, 59, 2}, {6, 60, 6}, {16, 52, 2}, {18, 55, 2},
                                     {20, 59, 2}, {22, 57, 6}, {32, 52, 2}, {34, 55, 2}, {36, 59, 2}, {38, 64, 4},
                                     {42, 60, 2}, {48, 59, 2}, {50, 57, 2}, {52, 54, 4}, {56, 55, 2}, {58, 54, 4}};
    melody(s, motif, 0, [](double m, double) { return bell(m + 12, 4.0, 2.0, 2.5); }, send(0.3, -0.15, 0.5, 0.25));
    // The heartbeat waits for the second chord. Its weaker half follows 0.35 beats later, about a
    // third of a second.
    for (int bar = 4; bar < 16; ++bar) {
        s.add(bar * 4, kick(0.35, 0.5), send(0.4, 0, 0.1), 0);
        s.add(bar * 4 + 0.35, kick(0.25, 0.45), send(0.26, 0, 0.1), 0);
    }
    for (int step = 0; step < 16 * 8; ++step) {
        const Chord& c = chords[(step / 32) % 4];
        // Two notes and a rest make a cycle of three that drifts across the bar of eight.
        if (step % 3 == 2) continue;
        // Picks among the notes above the bass. In four-note chords the remainder is again by 3,
        // so the skipped steps are those of the top note; the five-note chords use all four upper
        // notes.
        s.add(step * 0.5, arp(c[1 + step % (c.size() - 1)] + 24, 0.1, Shape::Triangle, 5000, 0.25),
              send(0.08, (step % 2) ? 0.6 : -0.6, 0.5, 0.6), 0);
    }
    return finish(s, 0.9, 1.5, 0.45);
}

// Level-completed music: bright and quirky, a bouncing hook and bubbly arps.
std::vector<float> zizazid() {
    Score s(112, 24, 4, 0x212A21D);
    // F  G/F  Am  Bb, one bar each.
    const std::vector<Chord> chords = {{53, 65, 69, 72}, {53, 67, 71, 74}, {57, 64, 69, 72}, {46, 65, 70, 74}};
    for (int e = 0; e < 24 * 8; ++e) {
        int root = chords[(e / 8) % 4][0] - 12;
        // Rests on the last eighth of each half bar. With the octave jump below, a half bar is
        // root, root, octave, rest, and that gap gives the bounce.
        if (e % 8 == 3 || e % 8 == 7) continue;
        s.add(e * 0.5, bass(root + ((e % 4 == 2) ? 12 : 0), 0.15, Shape::Square, 700, 2.0), send(0.4, 0, 0.03), 0);
    }
    Random& r = s.random();
    for (int step = 0; step < 24 * 16; ++step) {
        const Chord& c = chords[(step / 16) % 4];
        if (r.chance(0.25)) continue;
        // Picks one of the upper chord notes, usually one octave up and now and then two, which
        // scatters high bubbles over the line.
        double m = c[1 + r.below(3)] + (r.chance(0.3) ? 24 : 12);
        s.add(step * 0.25, arp(m, 0.05, Shape::Triangle, 4000, 0.06), send(0.16, r.range(-0.7, 0.7), 0.2, 0.2), 0);
    }
    const std::vector<Note> hook = {{0, 77, 0.5}, {0.75, 81, 0.25}, {1, 84, 0.5}, {2, 81, 0.25}, {2.5, 79, 0.5}, {3.5, 77, 0.5},
                                    {4, 79, 0.5}, {4.75, 83, 0.25}, {5, 86, 0.5}, {6, 83, 0.5}, {7, 79, 0.5},
                                    {8, 76, 0.5}, {8.75, 81, 0.25}, {9, 84, 1}, {10.5, 81, 0.5}, {11.5, 77, 0.5},
                                    {12, 82, 0.5}, {12.5, 81, 0.5}, {13, 79, 0.5}, {13.5, 77, 0.5}, {14, 74, 0.5}, {15, 77, 1}};
    for (int rep = 0; rep < 6; ++rep) {
        LeadTone lt;
        lt.shape = Shape::Square;
        lt.pulseWidth = 0.25;
        lt.cutoffHz = 3500;
        lt.vibratoDepth = 0.05;
        double prev = -1;
        for (const Note& n : hook) {
            // Leaps of more than 4 semitones slide from the previous note; here those are 76 to 81
            // and 77 to 82. prev starts at -1 in each repeat, so the first note does not slide
            // from the last one.
            lt.glideFrom = (prev > 0 && std::fabs(prev - n.midi) > 4) ? prev : -1;
            // Notes sound for 80% of their length to stay detached. The first two rounds are
            // quieter, so the hook steps forward at bar 8.
            s.add(rep * 16 + n.beat, lead(n.midi, n.beats * s.beatSeconds() * 0.8, lt), send(rep < 2 ? 0.2 : 0.3, 0.1, 0.25, 0.2));
            prev = n.midi;
        }
    }
    pattern(s, "x.....x.x.......", 0, 24, [] { return kick(0.7, 0.3); }, send(0.55, 0, 0.03));
    pattern(s, "....x.......x...", 0, 24, [&] { return clap(s.nextSeed()); }, send(0.3, 0, 0.25));
    pattern(s, "xoxoxoxoxoxoxoxo", 0, 24, [&] { return shaker(s.nextSeed()); }, send(0.22, 0.3, 0.1));
    pattern(s, "...x......x...x.", 4, 24, [] { return woodblock(88); }, send(0.14, -0.5, 0.2));
    return finish(s, 0.6, 0.75, 0.3);
}

// Credits music: comic march; oom-pah tuba, pizzicato and a sly bassoon.
std::vector<float> comedicJuggernaut() {
    Score s(104, 24, 4, 0xC0DE1C);
    // Bb  F7  Bb  Eb  Bb  F7  Gm  F, one bar each.
    const std::vector<Chord> chords = {{46, 62, 65, 70}, {41, 63, 65, 69}, {46, 62, 65, 70}, {39, 63, 67, 70},
                                       {46, 62, 65, 70}, {41, 63, 65, 69}, {43, 62, 67, 70}, {41, 60, 65, 69}};
    // Eight chords of one bar go round three times in the 24 bars, in step with the three rounds
    // of the tune.
    for (int bar = 0; bar < 24; ++bar) {
        const Chord& c = chords[bar % 8];
        s.add(bar * 4, bass(c[0] - 12, 0.35, Shape::Saw, 380, 1.2), send(0.6, 0, 0.05));
        // Taking 5 from the root rather than 12 gives the fifth above the first bass note, so the
        // tuba alternates root and fifth on beats 0 and 2 while the plucked chords answer on 1 and
        // 3.
        s.add(bar * 4 + 2, bass(c[0] - 5, 0.35, Shape::Saw, 380, 1.2), send(0.55, 0, 0.05));
        for (double b : {1.0, 3.0})
            for (size_t n = 1; n < c.size(); ++n)
                s.add(bar * 4 + b, pluck(c[n], 0.35, 0.8, s.nextSeed()), send(0.25, -0.4 + 0.4 * n, 0.2), 0.002);
    }
    LeadTone bassoon;
    bassoon.shape = Shape::Square;
    bassoon.pulseWidth = 0.22;
    bassoon.cutoffHz = 1300;
    bassoon.vibratoDepth = 0.1;
    const std::vector<Note> tune = {{0, 58, 0.5}, {0.5, 62, 0.5}, {1, 65, 1}, {2, 62, 0.5}, {2.5, 58, 0.5}, {3, 57, 1},
                                    {4, 60, 0.5}, {4.5, 63, 0.5}, {5, 65, 0.5}, {5.5, 63, 0.5}, {6, 60, 1}, {7.5, 57, 0.5},
                                    {8, 58, 0.5}, {8.5, 62, 0.5}, {9, 65, 0.5}, {9.5, 70, 1.5}, {12, 67, 0.5}, {12.5, 63, 0.5},
                                    {13, 62, 0.5}, {13.5, 60, 0.5}, {14, 65, 1}, {15, 53, 1}};
    // A round is 32 beats but the tune takes 16, so the accompaniment plays alone for four bars
    // after it. The third round is an octave higher and softer.
    for (int rep = 0; rep < 3; ++rep) {
        // Reset for each round, so its first note does not slide from the previous round's last.
        // The tune has one leap wide enough to slide, from 65 down to 53 at its close.
        double prev = -1;
        for (const Note& n : tune) {
            // The slides that make it laugh: big leaps are played as glissandi.
            bassoon.glideFrom = (prev > 0 && std::fabs(prev - n.midi) >= 7) ? prev : -1;
            s.add(32 * rep + n.beat, lead(n.midi + (rep == 2 ? 12 : 0), n.beats * s.beatSeconds() * 0.7, bassoon),
                  send(rep == 2 ? 0.22 : 0.35, 0.1, 0.2, 0.1));
            prev = n.midi;
        }
    }
    pattern(s, "x..x..x.x.x.xxxx", 0, 24, [&] { return snare(0.2, s.nextSeed()); }, send(0.2, 0.2, 0.2));
    pattern(s, "x.......x.......", 0, 24, [] { return kick(0.5, 0.3); }, send(0.45, 0, 0.05));
    // A knock on the last sixteenth of the bar works as a pickup to the next downbeat, which the
    // open hat below marks.
    pattern(s, "...............x", 0, 24, [] { return woodblock(80); }, send(0.2, -0.5, 0.2));
    pattern(s, "x...............", 0, 24, [&] { return hat(true, s.nextSeed()); }, send(0.12, 0.3, 0.2));
    return finish(s, 0.6, 0.5, 0.2);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. It holds the composing functions themselves, not their output: building it renders
// nothing, and a new track needs its function above and an entry here.
const std::vector<MusicTrack>& musicTracks() {
    static const std::vector<MusicTrack> tracks = {
        {"Spacial Winds.mp3", "airy pads on a solar wind, far-off glass bells (70 bpm, D dorian)", spacialWinds},
        {"Deep Haze.mp3", "deep slow haze, sub drone and a faint heartbeat (60 bpm, C minor)", deepHaze},
        {"Ambient B.mp3", "warm floating major sevenths and a glittering harp (80 bpm, B lydian)", ambientB},
        {"Finding the Balance.mp3", "hopeful plucked figure with a tune in its second half (96 bpm, G major)", findingTheBalance},
        {"Rising.mp3", "climbing, opening arpeggio; the drums kick in (100 bpm, E minor)", rising},
        {"Martian Cowboy.mp3", "space western: twang, lonesome whistle, hooves (92 bpm swing, A minor)", martianCowboy},
        {"Chill Denoumont.mp3", "mellow electric piano on a swung lo-fi beat (84 bpm, F major)", chillDenoumont},
        {"Darkness is Coming.mp3", "tolling bell, low drums and dissonance (72 bpm, D phrygian)", darknessIsComing},
        {"Chill Dark.mp3", "dark half-time beat, deep bass, minor plucks (78 bpm, A minor)", chillDark},
        {"Rising Game.mp3", "fast and driving: octave bass, sixteenth arps, a hook (120 bpm, C minor)", risingGame},
        {"Ominous Intro.mp3", "menus: ominous but inviting pads and a slow bell motif (66 bpm, E minor)", ominousIntro},
        {"Zizazid.mp3", "level completed: bright, quirky bouncing hook (112 bpm, F major)", zizazid},
        {"Comedic Juggernaut.mp3", "credits: comic march with tuba, pizzicato and bassoon (104 bpm, B-flat major)", comedicJuggernaut},
    };
    return tracks;
}

}  // namespace assetgen

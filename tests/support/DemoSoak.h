#pragma once

#include <string>
#include <vector>

namespace TovuTest
{

// What the attract mode's soak watches and does, one frame at a time, whichever loop drives the
// program: the states it passes through, the demo's entries and the heap in use at each, and
// its only input: a key release in every third demo, a click on the start button in every
// third other, each two seconds into that demo, so that every way out of the demo and the main
// menu's idle way back into it run.
class DemoSoak
{
public:
    enum Input { NONE, KEY_RELEASE, START_CLICK };
    // The middle of the start button in the demo's layout, where the title has its own.
    static constexpr float START_COLUMN = 12.125f;
    static constexpr float START_ROW = 13.0f;

    // One frame seen, with the current state's name, the game time in seconds and how long the
    // frame took in milliseconds; the input to send now.
    Input OnFrame(const std::string& state, double seconds, double frameMs);
    // The reasons the run fails, one line each (none when it passes): a state other than the
    // title, the demo or the main menu once loading is over; an error line in the console or in
    // the error log; fewer than nine in ten of the entries the time allows; the heap in use at
    // the entries after the fifth grown by more than 1 MiB (HeapGrowth).
    std::vector<std::string> Verdict(double seconds, const std::string& console, const std::string& errorLog) const;
    // The median heap in use at the second half of the entries after the fifth less that of the
    // first half, in bytes; 0 where the heap cannot be read or the halves are too short to tell.
    long long HeapGrowth() const;
    // "<minutes> min: RSS <n> KiB, heap in use <n> KiB, demo entries <n>, state <name>".
    std::string Figures(double seconds, const std::string& state) const;
    // "activation frame: median <ms> ms of the first <n> entries (<min> to <max>)": the frames in
    // which the demo was entered, its zoo loaded whole in each.
    std::string ActivationFigures() const;
    int GetEntries() const { return m_entries; }

private:
    std::string m_previous;
    double m_loadedAt = -1.0;
    double m_enteredAt = 0.0;
    int m_entries = 0;
    bool m_sent = false;
    std::vector<std::string> m_wrongStates;
    std::vector<long long> m_heapAtEntries;
    std::vector<double> m_entryFrameMs;
};

// Heap in use (bytes) by the allocator's own count; -1 where a sanitizer replaces the allocator.
long long HeapInUse();
// Resident set size in KiB, from /proc.
long long ResidentKiB();

} // namespace TovuTest

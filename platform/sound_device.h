// The sound devices the frame owns: the sound device, the effects' pause control and the MIDI output.
#pragma once

class CDirectSound {
public:
    // Device interface: 0 on success; without it the game runs silent.
    int Initialize();
    void Terminate();
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

class CSound {
public:
    // Pause and resume exactly the effect voices that were playing.
    static void PauseAll();
    static void RestartAll();
};

class CMIDIOutput {
public:
    int Initialize();
    void Terminate();
    void Stop();
    void Restart();
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

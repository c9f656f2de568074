#include "platform/sound_device.h"

// The mixer arrives with the sound manager; until then the devices open nothing and stay silent.

int CDirectSound::Initialize() {
    m_open = false;
    return -1;
}
void CDirectSound::Terminate() { m_open = false; }

void CSound::PauseAll() {}
void CSound::RestartAll() {}

int CMIDIOutput::Initialize() {
    m_open = false;
    return -1;
}
void CMIDIOutput::Terminate() { m_open = false; }
void CMIDIOutput::Stop() {}
void CMIDIOutput::Restart() {}

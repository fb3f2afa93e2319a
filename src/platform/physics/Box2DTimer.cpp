// b2Timer's three members, defined here for a shared Box2D library: they take the place of
// the library's own (its calls to them go through the dynamic linker) and time exactly as
// Box2D does on Linux unless the engine's step has switched timing off. A static Box2D
// keeps its own timer (the definitions would clash) and so its clock reads.
#include "platform/physics/Box2DTimer.h"

#include <box2d/b2_timer.h>

namespace qb {
namespace {
thread_local bool timersOff = false;
}  // namespace

Box2DTimersOff::Box2DTimersOff() : wasOff_(timersOff) {
    timersOff = true;
}

Box2DTimersOff::~Box2DTimersOff() {
    timersOff = wasOff_;
}

}  // namespace qb

#if defined(QB_BOX2D_SHARED) && defined(__linux__)
#include <sys/time.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {
    Reset();
}

void b2Timer::Reset() {
    if (qb::timersOff) return;
    timeval t;
    gettimeofday(&t, nullptr);
    m_start_sec = static_cast<unsigned long long>(t.tv_sec);
    m_start_usec = static_cast<unsigned long long>(t.tv_usec);
}

float b2Timer::GetMilliseconds() const {
    if (qb::timersOff) return 0.0f;
    timeval t;
    gettimeofday(&t, nullptr);
    const double seconds = static_cast<double>(t.tv_sec) - static_cast<double>(m_start_sec);
    const double micros = static_cast<double>(t.tv_usec) - static_cast<double>(m_start_usec);
    return static_cast<float>(1000.0 * seconds + 0.001 * micros);
}
#endif

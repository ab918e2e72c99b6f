// lrint and lrintf for the browser build, ahead of its C library's (the
// linker takes the runtime's library first). There each call saves and
// restores the floating-point environment around a rounding done in
// software, where WebAssembly has the instruction: f64.nearest and
// f32.nearest round to nearest with ties to even, its one rounding mode and
// so the rounding lrint does. The quads round a texel coordinate by lrint at
// every pixel of a perspective quad, which made lrint a tenth of bumpcube's
// frame. Out of range (and NaN) gives LONG_MIN, as x86-64's conversion does.
#if defined(__EMSCRIPTEN__)

#include <climits>

namespace {

long nearest_long(double rounded)
{
    return rounded >= static_cast<double>(LONG_MIN) && rounded < -static_cast<double>(LONG_MIN)
               ? static_cast<long>(rounded)
               : LONG_MIN;
}

} // namespace

extern "C" long lrint(double x) { return nearest_long(__builtin_rint(x)); }

extern "C" long lrintf(float x) { return nearest_long(static_cast<double>(__builtin_rintf(x))); }

#endif

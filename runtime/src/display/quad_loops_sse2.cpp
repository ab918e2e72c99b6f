// The quad loops in SSE2: the baseline on x86-64, and NEON through SIMDe on
// 64-bit ARM. The same pixels as the portable loops.
#include "display/quad_unturned.h"

#if defined(ATELIER_SSE2_LOOPS)

namespace rt::display {

const QuadLoops quad_loops_sse2 = {&pick_affine_rows_loop<LoopForm::sse2>,
                                  &pick_perspective_span_loop<LoopForm::sse2>, &pick_scaled_loop<LoopForm::sse2>};

} // namespace rt::display

#endif

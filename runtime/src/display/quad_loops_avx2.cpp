// The quad loops in AVX2, for the processors that have it (chosen at run
// time; CMake compiles this file alone for AVX2): the SSE2 loops with the
// widest spans handed to quad_rows_avx2.cpp. The same pixels as the portable
// loops.
#include "display/quad_unturned.h"

#if defined(ATELIER_AVX2_LOOPS)

namespace rt::display {

const QuadLoops quad_loops_avx2 = {&pick_affine_rows_loop<LoopForm::avx2>,
                                  &pick_perspective_span_loop<LoopForm::avx2>, &pick_scaled_loop<LoopForm::avx2>};

} // namespace rt::display

#endif

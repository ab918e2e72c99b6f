// The quad loops in plain C++: they define what each loop does, and run on
// any processor.
#include "display/quad_unturned.h"

namespace rt::display {

const QuadLoops quad_loops_portable = {&pick_affine_rows_loop<LoopForm::portable>,
                                  &pick_perspective_span_loop<LoopForm::portable>, &pick_scaled_loop<LoopForm::portable>};

} // namespace rt::display

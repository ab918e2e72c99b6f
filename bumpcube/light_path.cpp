// The light's path: a circle of radius 64 about the texture's centre,
// 10 degrees further each frame.
#include <cmath>

#include "bumpcube.h"

namespace bumpcube {

float light_angle = 0.0f;
float light_x = 0.0f;
float light_y = 0.0f;

int advance_light()
{
    light_angle += 10.0f;
    // Past a full turn the angle restarts at 1, not 0, so later turns visit 1, 11, ..., 351.
    if (light_angle > 360.0f) light_angle = 1.0f;
    // 3.1415 stands for pi here: 90 degrees gives a cosine just above 0.
    const float r = light_angle * 2.0f * 3.1415f / 360.0f;
    light_x = 64.0f * static_cast<float>(std::cos(static_cast<double>(r))) + 128.0f;
    light_y = 64.0f * static_cast<float>(std::sin(static_cast<double>(r))) + 128.0f;
    return 0;
}

} // namespace bumpcube

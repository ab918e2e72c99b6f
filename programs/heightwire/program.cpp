// Start-up (requester, runtime, heights, screen, mesh) and the frame loop's pass.
#include "heightwire.h"

namespace heightwire {

std::string chosen_path;

bool start_up()
{
    mesh.create(MESH_SIZE, MESH_SIZE);
    origin_x = 400;
    origin_y = 200;

    rt::message_box("ATTENTION", "Choissisez un bitmap de 128x128");
    // The default file is a lone backslash: no valid name, so the requester starts empty.
    chosen_path = rt::open_file_dialog("Ouvrir un *.bmp", "\\", "Fichiers bitmap|*.bmp", 0);
    if (chosen_path.empty())
        return false;
    rt::image_load(HEIGHT_IMAGE, chosen_path);

    if (!rt::screen_init() || !rt::mouse_init() || !rt::keyboard_init()) {
        rt::message_box("Erreur", "Impossible d'initialiser DirectX");
        return false;
    }
    read_heights();
    rt::screen_open(SCREEN_WIDTH, SCREEN_HEIGHT, 32, "");
    build_mesh();
    return true;
}

bool frame()
{
    rt::key_examine();
    rt::mouse_examine();
    rt::screen_clear(rt::rgb(0, 0, 0));
    render_mesh();
    move_origin();
    rt::screen_flip();
    return !rt::key_down(rt::KEY_ESCAPE);
}

} // namespace heightwire

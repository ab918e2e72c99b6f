// Xlib ends the process from its fatal-error path with exit(), which would run
// the runtime's exit hook and tear SDL down over the dead connection; SDL then
// spins inside Xlib. Xlib's handler for a lost connection is replaced by one
// that ends the process at once. Xlib is reached through the copy that SDL has
// already loaded, so nothing is linked for it.
#include "backend/sdl/display_loss.h"

#if defined(__unix__)
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace rt::backend {

#if defined(__unix__)
namespace {

void (*g_lost)() = nullptr;

int on_connection_lost(void* /*display*/)
{
    if (g_lost)
        g_lost();
    _exit(1);
}

} // namespace

void watch_display_loss(void (*lost)())
{
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
        return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_handler) {
        g_lost = lost;
        set_handler(on_connection_lost);
    }
    dlclose(xlib); // only drops the count taken above: SDL keeps the library loaded
}

#else

void watch_display_loss(void (*)()) {}

#endif

} // namespace rt::backend

// A window manager announces itself on the X root window (_NET_SUPPORTING_WM_CHECK).
// Xlib is reached through the copy SDL has loaded, so nothing is linked for it.
#include "backend/sdl/window_manager.h"

#include <SDL.h>

#include <cstring>

#if defined(__unix__)
#include <dlfcn.h>
#endif

namespace rt::backend {

#if defined(__unix__)

// Answers true whenever it can't tell: another video driver, Xlib not loaded, a function not found
// or no connection. Only a completed look at the root window can give false.
bool window_manager_present()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return true;
    // RTLD_NOLOAD gives a handle only if the library is in the process already, and it still adds
    // to the library's count, which the dlclose below gives back.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
        return true;
    using Xid = unsigned long;
    auto open_display = reinterpret_cast<void* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto close_display = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XCloseDisplay"));
    auto intern_atom = reinterpret_cast<Xid (*)(void*, const char*, int)>(dlsym(xlib, "XInternAtom"));
    auto root_window = reinterpret_cast<Xid (*)(void*)>(dlsym(xlib, "XDefaultRootWindow"));
    auto get_property = reinterpret_cast<int (*)(void*, Xid, Xid, long, long, int, Xid, Xid*, int*, unsigned long*,
                                                 unsigned long*, unsigned char**)>(dlsym(xlib, "XGetWindowProperty"));
    auto x_free = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFree"));
    bool present = true;
    // All six functions must be there before a connection is opened, as each is needed to ask or
    // to clean up. The connection is a separate one to the default display, so SDL's own is left
    // alone.
    void* display = open_display && close_display && intern_atom && root_window && get_property && x_free
                        ? open_display(nullptr)
                        : nullptr;
    if (display) {
        // Gives 0 when no client has ever used this name on the server, so no window manager can
        // have set the property.
        const Xid check = intern_atom(display, "_NET_SUPPORTING_WM_CHECK", 1 /* only if it exists */);
        Xid type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Zero from the call is Xlib's Success, but that is also the result for a property that
        // isn't set. The item count tells the two apart: one item is the announced window.
        present = check != 0 &&
                  get_property(display, root_window(display), check, 0, 1, 0, 0 /* any type */, &type, &format,
                               &items, &after, &data) == 0 &&
                  items == 1;
        if (data)
            x_free(data);
        close_display(display);
    }
    dlclose(xlib);
    return present;
}

#else

bool window_manager_present() { return true; }

#endif

} // namespace rt::backend

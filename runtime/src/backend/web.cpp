#include "backend/backend.h"
namespace rt::backend {
std::unique_ptr<Backend> make_web() { return nullptr; }
}

// Standard input, output and error, made safe to rely on before anything
// else of the runtime opens a file or a connection.
#pragma once

namespace rt::system {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that a
// later file or display connection cannot take its number and receive what
// is written to the terminal (or be read as the person's answers).
void open_closed_standard_streams();

} // namespace rt::system

// The scratch file a fuzz target writes each input to, for the operations
// that read a named file, as programs call them.
#pragma once

#include "runtime/testing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fuzz_input {

class InputFile {
public:
    // Makes the scratch folder FOLDER and the folders of NAME, a path within
    // it; aborts where it cannot.
    InputFile(const char* folder, const char* name) : scratch_(std::make_unique<rt::testing::ScratchFolder>(folder))
    {
        if (scratch_->path().empty())
            std::abort();
        const std::filesystem::path file = std::filesystem::path(scratch_->path()) / name;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            std::abort();
        path_ = file.string();
    }

    // The scratch folder.
    const std::string& folder() const { return scratch_->path(); }

    // Writes the input as the file's whole content and gives its path.
    const std::string& write(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f)
            std::abort();
        if (size > 0 && std::fwrite(data, 1, size, f) != size)
            std::abort();
        std::fclose(f);
        return path_;
    }

private:
    std::unique_ptr<rt::testing::ScratchFolder> scratch_;
    std::string path_;
};

} // namespace fuzz_input

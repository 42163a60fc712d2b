/*
 * Finds out whether a file or folder can be written, giving nothing when it can and a text saying
 * why when it cannot. Both checks end by creating and removing a probe file; they differ in that a
 * missing folder is an error for a file target but is created for a folder target.
 */
#include "app/WritableTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fl {

namespace {

// Creates and removes a file in `dir`: only that tells whether the folder takes files (permissions, a
// read-only file system, or a folder that is not one).
std::optional<std::string> probe(const std::filesystem::path& dir) {
    std::string name = (dir / ".fireline-write-check-XXXXXX").string();
    // mkstemp puts the name it chose in place of the X's, so name is the path to unlink
    // afterwards.
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    close(fd);
    unlink(name.c_str());
    return std::nullopt;
}

}  // namespace

std::optional<std::string> cannotWriteFile(const std::filesystem::path& file) {
    std::error_code code;
    // A file that does not exist yet passes this test; only its folder matters then.
    const std::filesystem::file_status status = std::filesystem::status(file, code);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return file.string() + " is not a plain file";
    }
    // A bare name such as out.txt has no parent, so the current folder is checked.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::is_directory(dir, code)) {
        return "there is no folder " + dir.string();
    }
    if (const auto why = probe(dir)) {
        return "cannot write into " + dir.string() + ": " + *why;
    }
    return std::nullopt;
}

std::optional<std::string> cannotWriteInto(const std::filesystem::path& dir) {
    std::error_code code;
    std::filesystem::create_directories(dir, code);
    if (code || !std::filesystem::is_directory(dir, code)) {
        return "cannot make the folder " + dir.string() + (code ? ": " + code.message() : "");
    }
    if (const auto why = probe(dir)) {
        return "cannot write into " + dir.string() + ": " + *why;
    }
    return std::nullopt;
}

}  // namespace fl

// The file channel (to be built in full).
#include "platform/files.h"

#include "platform/failure.h"

namespace zf {

void FileChannel::openFile(std::string_view, FileMode) { fail(failure::kFileNotFound); }
void FileChannel::writeItems(std::initializer_list<FileItem>) {}
void FileChannel::readItem(std::int16_t&) { fail(failure::kInputPastEnd); }
void FileChannel::readItem(float&) { fail(failure::kInputPastEnd); }
void FileChannel::closeFile() { mode_ = Closed; }
std::string FileChannel::nextToken() { return {}; }

}  // namespace zf

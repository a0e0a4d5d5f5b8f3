// The text of a frame in which every member of every record is present, written out by hand in the order of the wire.
#pragma once

#include <string>

namespace protocol::test {

std::string full_frame_text();

}  // namespace protocol::test

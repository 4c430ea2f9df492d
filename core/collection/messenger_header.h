// The header that a messenger writes before every message of an exported
// chat: WhatsApp's "[17.12.26, 18:04:12] Anna: " and "17.12.26, 18:04 - Anna: ",
// also with slashes, four-digit years and "6:04 PM".
//
// Its date and time are no pictures: a reader passes the header over and
// reads the message after it.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the header that `line` opens with (the sender's name and
// its colon included), or 0 for none. A header line without a message (a
// sender without a colon) is a header as a whole.
std::size_t MessengerHeaderLength(std::string_view line);

#pragma once

#include <netinet/in.h>

#include <cstdint>

// The dongle's command client: plain functions around one handle, each command one small UDP
// datagram without length, sequence number or checksum. The dongle answers only the
// play-information query, with a report to the phone's report port.
//
// Every function that takes a handle returns -1 and sends nothing when the handle is null or
// its tag word is not VCONTROL_CLIENT_MAGIC. One thread at a time per handle: the commands
// share its message buffer.

constexpr uint64_t VCONTROL_CLIENT_MAGIC = 0x7236FE12;
constexpr uint16_t VCONTROL_PORT = 65121;

constexpr uint8_t VCONTROL_CMD_PLAY = 0x02;
constexpr uint8_t VCONTROL_CMD_STOP = 0x03;
constexpr uint8_t VCONTROL_CMD_PAUSE = 0x04;
constexpr uint8_t VCONTROL_CMD_SEEK = 0x05;
constexpr uint8_t VCONTROL_CMD_VOLUME = 0x06;
constexpr uint8_t VCONTROL_CMD_MUTE = 0x07;
constexpr uint8_t VCONTROL_CMD_PLAY_INFO = 0xAA;

struct vcontrol_client_s
{
    uint64_t magic;          // VCONTROL_CLIENT_MAGIC while live, 0 once destroyed
    sockaddr_in destination; // the dongle, port in network byte order
    int32_t socket;
    uint8_t message[1024]; // the datagram being sent is built at its start
};

// A handle aimed at the dotted IPv4 address and port, or null: for a null text, a text that is
// not exactly four dotted decimal numbers (a lenient parse would aim at 0.0.0.0, which this
// machine itself answers), or when no socket can be opened.
vcontrol_client_s *vcontrol_client_create(const char *address, uint16_t port = VCONTROL_PORT);
// Clears the tag word, closes the socket and frees the handle.
int32_t vcontrol_client_destroy(vcontrol_client_s *client);
// One datagram of the bytes to the destination: what send returns, or -1.
int32_t vcontrol_client_send(vcontrol_client_s *client, const uint8_t *bytes, uint32_t length);

int32_t vcontrol_play(vcontrol_client_s *client);
int32_t vcontrol_stop(vcontrol_client_s *client);
int32_t vcontrol_pause(vcontrol_client_s *client);
// The position as an unsigned 32-bit number, least significant byte first (the low 32 bits).
int32_t vcontrol_seek(vcontrol_client_s *client, int32_t milliseconds);
// The low 8 bits of the value: the caller keeps it within 0 to 100.
int32_t vcontrol_set_volume(vcontrol_client_s *client, int32_t volume);
int32_t vcontrol_set_mute(vcontrol_client_s *client, int32_t mute);
// Zeroes the whole message buffer, then sends AA 55 "getpinfo".
int32_t vcontrol_get_play_info(vcontrol_client_s *client);

// The screen keeps its handle in one of these.
struct VControlClientDeleter
{
    void operator()(vcontrol_client_s *client) const { vcontrol_client_destroy(client); }
};

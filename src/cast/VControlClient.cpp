/*
 * Builds the dongle's command datagrams and sends them over one UDP socket per handle. Creation
 * parses the address strictly, opens the socket, asks for broadcast and fills in the destination,
 * and only then sets the tag word. Every later call checks that tag through live() before it
 * touches the handle. Each command writes its bytes at the start of the handle's shared message
 * buffer and sends only those bytes through vcontrol_client_send. A command's result is therefore
 * whatever sendto returned, or -1.
 */
#include "VControlClient.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The gate for every public call: a null pointer or a handle whose tag was cleared by destroy is
// refused.
bool live(const vcontrol_client_s *client)
{
    return client && client->magic == VCONTROL_CLIENT_MAGIC;
}

// Sends the first length bytes of the handle's buffer. Bytes beyond length may still hold an
// earlier command and are not sent.
int32_t sendMessage(vcontrol_client_s *client, uint32_t length)
{
    return vcontrol_client_send(client, client->message, length);
}

} // namespace

vcontrol_client_s *vcontrol_client_create(const char *address, uint16_t port)
{
    if (!address)
        return nullptr;
    in_addr parsed{};
    // inet_pton returns 1 only for a complete dotted quad, so "192.168.1" or a text with trailing
    // junk ends creation here, before any memory or socket is taken.
    if (inet_pton(AF_INET, address, &parsed) != 1)
        return nullptr;
    // The braces zero the struct, so the tag is 0 and the handle is not live until the last step.
    auto *client = new (std::nothrow) vcontrol_client_s{};
    if (!client)
        return nullptr;
    client->socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    // On failure the handle is freed before it ever carried the tag.
    if (client->socket < 0) {
        std::printf("Can't create data socket!\n");
        delete client;
        return nullptr;
    }
    // The dongle's own hotspot may be reached by broadcast; creation goes on without it.
    const int on = 1;
    if (setsockopt(client->socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        std::fprintf(stderr, "setsockopt - SO_BROADCAST %s\n", std::strerror(errno));
    client->destination.sin_family = AF_INET;
    client->destination.sin_addr = parsed;
    client->destination.sin_port = htons(port);
    // Set last, so a handle only counts as live once its socket and destination are both in place.
    client->magic = VCONTROL_CLIENT_MAGIC;
    return client;
}

int32_t vcontrol_client_destroy(vcontrol_client_s *client)
{
    // A refused handle is neither closed nor freed.
    if (!live(client))
        return -1;
    client->magic = 0;
    ::close(client->socket);
    delete client;
    return 0;
}

int32_t vcontrol_client_send(vcontrol_client_s *client, const uint8_t *bytes, uint32_t length)
{
    // A null byte pointer is refused even when length is 0.
    if (!live(client) || !bytes)
        return -1;
    const ssize_t sent = ::sendto(client->socket, bytes, length, 0,
                                  reinterpret_cast<const sockaddr *>(&client->destination), sizeof client->destination);
    // sendto returns -1 on failure, otherwise the byte count. That count fits in 32 bits because
    // length is a uint32_t.
    return int32_t(sent);
}

int32_t vcontrol_play(vcontrol_client_s *client)
{
    if (!live(client))
        return -1;
    // A one-byte datagram: only byte 0 is rewritten.
    client->message[0] = VCONTROL_CMD_PLAY;
    return sendMessage(client, 1);
}

int32_t vcontrol_stop(vcontrol_client_s *client)
{
    if (!live(client))
        return -1;
    client->message[0] = VCONTROL_CMD_STOP;
    return sendMessage(client, 1);
}

int32_t vcontrol_pause(vcontrol_client_s *client)
{
    if (!live(client))
        return -1;
    client->message[0] = VCONTROL_CMD_PAUSE;
    return sendMessage(client, 1);
}

int32_t vcontrol_seek(vcontrol_client_s *client, int32_t milliseconds)
{
    if (!live(client))
        return -1;
    // Example: 90000 ms is 0x00015F90, so the datagram is 05 90 5F 01 00. A negative -1 becomes FF
    // FF FF FF.
    const auto value = uint32_t(milliseconds);
    client->message[0] = VCONTROL_CMD_SEEK;
    client->message[1] = uint8_t(value & 0xFF);
    client->message[2] = uint8_t((value >> 8) & 0xFF);
    client->message[3] = uint8_t((value >> 16) & 0xFF);
    client->message[4] = uint8_t((value >> 24) & 0xFF);
    return sendMessage(client, 5);
}

int32_t vcontrol_set_volume(vcontrol_client_s *client, int32_t volume)
{
    if (!live(client))
        return -1;
    client->message[0] = VCONTROL_CMD_VOLUME;
    // Only the low byte is sent: 300 is 0x12C and goes out as 0x2C, which is 44.
    client->message[1] = uint8_t(uint32_t(volume) & 0xFF);
    return sendMessage(client, 2);
}

int32_t vcontrol_set_mute(vcontrol_client_s *client, int32_t mute)
{
    if (!live(client))
        return -1;
    client->message[0] = VCONTROL_CMD_MUTE;
    // Only the low byte is sent, so a mute value of 256 goes out as 0, the same as 0 does.
    client->message[1] = uint8_t(uint32_t(mute) & 0xFF);
    return sendMessage(client, 2);
}

int32_t vcontrol_get_play_info(vcontrol_client_s *client)
{
    if (!live(client))
        return -1;
    std::memset(client->message, 0, sizeof client->message);
    static constexpr uint8_t query[] = {VCONTROL_CMD_PLAY_INFO, 0x55, 'g', 'e', 't', 'p', 'i', 'n', 'f', 'o'};
    std::memcpy(client->message, query, sizeof query);
    // Ten bytes are sent: the command byte, 0x55, then the eight letters.
    return sendMessage(client, sizeof query);
}

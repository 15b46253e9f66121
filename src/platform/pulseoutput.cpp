// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/pulseoutput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <pulse/pulseaudio.h>

namespace {

using Clock = std::chrono::steady_clock;

// The name under which the desktop's volume control lists the sounds.
const char *const AppName = "九九をおぼえよう！";
// The buffer each stream asks for, as paplay's: two seconds, topped up in
// pieces of 20 ms. A stream that asks for less makes the device lower its
// latency, and a device that renders ahead and cannot lower it at once (a
// null sink recorded at a recorder's default latency renders two seconds at
// a time) plays the new sound only once what it has rendered is out, mixed
// with the sounds that came meanwhile. With as long a buffer the device takes
// back what it has rendered and mixes the new sound in at once. A sound is
// written whole as soon as it can be, and then drained, which starts it
// without waiting for the buffer to fill.
constexpr int BufferMs = 2000;
constexpr int RequestMs = 20;
// A stream that the server still holds this long after its sound's end (one
// it keeps corked, say) is closed anyway, so that such streams never pile up.
constexpr auto LingerLimit = std::chrono::seconds(10);

// The outputs that exist, for the program's exit.
std::mutex outputsLock;
std::vector<PulseOutput *> *outputs = new std::vector<PulseOutput *>;
std::once_flag exitHookOnce;

// Qt ends the program with exit() when its X connection breaks, without
// destroying the objects of the program's own end. The connection to the
// audio server is then ended here, in its right order, before the process
// goes.
void shutDownAll()
{
    std::vector<PulseOutput *> all;
    {
        const std::lock_guard<std::mutex> lock(outputsLock);
        all = *outputs;
    }
    for (PulseOutput *o : all)
        o->shutDown();
}

// Holds the lock of the server's thread; its callbacks run under it.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

} // namespace

struct PulseOutput::Voice {
    PulseOutput *out = nullptr;
    pa_stream *stream = nullptr;
    pa_operation *drain = nullptr;
    QByteArray samples; // shared with the player's copy, not copied
    qsizetype written = 0;
    qsizetype frameBytes = 2;
    Clock::time_point endsAt;
};

struct PulseOutput::Callbacks {
    static void contextState(pa_context *c, void *userdata)
    {
        auto *self = static_cast<PulseOutput *>(userdata);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            // Learn whether there is a device, and again whenever the
            // server's devices change.
            pa_context_set_subscribe_callback(c, serverChanged, self);
            if (pa_operation *o = pa_context_subscribe(
                    c, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr,
                    nullptr))
                pa_operation_unref(o);
            self->askServerInfo();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            while (!self->m_voices.empty())
                self->finish(self->m_voices.front().get());
            self->setLink(Link::Failed);
            break;
        default:
            break;
        }
    }

    static void serverInfo(pa_context *, const pa_server_info *info, void *userdata)
    {
        auto *self = static_cast<PulseOutput *>(userdata);
        {
            const std::lock_guard<std::mutex> lock(self->m_linkLock);
            self->m_hasDevice = info && info->default_sink_name && *info->default_sink_name;
        }
        self->setLink(Link::Ready);
    }

    static void serverChanged(pa_context *, pa_subscription_event_type_t t, uint32_t, void *userdata)
    {
        const int facility = t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const int type = t & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SERVER || type != PA_SUBSCRIPTION_EVENT_CHANGE)
            static_cast<PulseOutput *>(userdata)->askServerInfo();
    }

    static void streamState(pa_stream *s, void *userdata)
    {
        auto *v = static_cast<Voice *>(userdata);
        switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            v->out->feed(v);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            v->out->finish(v);
            break;
        default:
            break;
        }
    }

    static void streamWrite(pa_stream *, size_t, void *userdata)
    {
        auto *v = static_cast<Voice *>(userdata);
        v->out->feed(v);
    }

    // The server has played the whole sound: only now may its stream go,
    // since closing it earlier takes back what is still on the way to the
    // speakers.
    static void drained(pa_stream *, int, void *userdata)
    {
        auto *v = static_cast<Voice *>(userdata);
        pa_operation_unref(v->drain);
        v->drain = nullptr;
        v->out->finish(v);
    }
};

PulseOutput::PulseOutput()
{
    const std::lock_guard<std::mutex> lock(outputsLock);
    outputs->push_back(this);
    std::call_once(exitHookOnce, [] { std::atexit(shutDownAll); });
}

PulseOutput::~PulseOutput()
{
    shutDown();
    const std::lock_guard<std::mutex> lock(outputsLock);
    outputs->erase(std::remove(outputs->begin(), outputs->end(), this), outputs->end());
}

void PulseOutput::warmUp()
{
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        if (m_ended)
            return;
    }
    if (!m_loop) {
        m_loop = pa_threaded_mainloop_new();
        // Named before it starts: libpulse names the thread that calls it,
        // which afterwards would be the program's own main thread, and the
        // program would be listed as "audio" by ps and pgrep.
        if (m_loop)
            pa_threaded_mainloop_set_name(m_loop, "audio");
        if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
        }
        if (!m_loop) {
            setLink(Link::Failed);
            return;
        }
    }
    const LoopLock lock(m_loop);
    Link link;
    {
        const std::lock_guard<std::mutex> l(m_linkLock);
        link = m_link;
    }
    if (link == Link::None || link == Link::Failed)
        startConnecting();
}

void PulseOutput::dropContext()
{
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void PulseOutput::startConnecting()
{
    dropContext();
    setLink(Link::Connecting);
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, AppName);
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), AppName, props);
    pa_proplist_free(props);
    if (!m_context) {
        setLink(Link::Failed);
        return;
    }
    pa_context_set_state_callback(m_context, Callbacks::contextState, this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        setLink(Link::Failed);
}

void PulseOutput::askServerInfo()
{
    if (pa_operation *o = pa_context_get_server_info(m_context, Callbacks::serverInfo, this))
        pa_operation_unref(o);
    else
        setLink(Link::Failed);
}

void PulseOutput::setLink(Link link)
{
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        m_link = link;
        if (link != Link::Ready)
            m_hasDevice = false;
    }
    m_linkChanged.notify_all();
}

bool PulseOutput::ready(int msecs)
{
    warmUp();
    std::unique_lock<std::mutex> lock(m_linkLock);
    m_linkChanged.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return m_link != Link::Connecting; });
    return m_link == Link::Ready && m_hasDevice;
}

void PulseOutput::play(const QByteArray &samples, int rate, int channels)
{
    if (!m_loop || samples.isEmpty() || channels < 1)
        return;
    const LoopLock lock(m_loop);
    if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return;
    const pa_sample_spec format{PA_SAMPLE_S16NE, uint32_t(rate), uint8_t(channels)};
    if (!pa_sample_spec_valid(&format))
        return;
    pa_channel_map map;
    pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_stream *s = pa_stream_new(m_context, "sound", &format, &map);
    if (!s)
        return;
    auto voice = std::make_unique<Voice>();
    Voice *v = voice.get();
    v->out = this;
    v->stream = s;
    v->samples = samples;
    v->frameBytes = qsizetype(pa_frame_size(&format));
    const qint64 frames = samples.size() / v->frameBytes;
    v->endsAt = Clock::now() + std::chrono::milliseconds(frames * 1000 / rate);
    pa_stream_set_state_callback(s, Callbacks::streamState, v);
    pa_stream_set_write_callback(s, Callbacks::streamWrite, v);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(BufferMs * 1000, &format));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(pa_usec_to_bytes(RequestMs * 1000, &format));
    attr.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(s, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_set_write_callback(s, nullptr, nullptr);
        pa_stream_unref(s);
        return;
    }
    m_voices.push_back(std::move(voice));
}

void PulseOutput::feed(Voice *v)
{
    if (v->drain || pa_stream_get_state(v->stream) != PA_STREAM_READY)
        return;
    const qsizetype left = v->samples.size() - v->written;
    if (left > 0) {
        // At first as much of the sound as the server holds, so that a busy
        // moment of this thread cannot break it; the rest as it plays.
        size_t room = pa_stream_writable_size(v->stream);
        if (v->written == 0)
            if (const pa_buffer_attr *a = pa_stream_get_buffer_attr(v->stream))
                room = std::max<size_t>(room, a->maxlength);
        size_t n = std::min<size_t>(room, size_t(left));
        n -= n % size_t(v->frameBytes);
        if (n == 0)
            return;
        if (pa_stream_write(v->stream, v->samples.constData() + v->written, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            finish(v);
            return;
        }
        v->written += qsizetype(n);
    }
    if (v->samples.size() - v->written < v->frameBytes) // all of it, to the last whole frame
        v->drain = pa_stream_drain(v->stream, Callbacks::drained, v);
}

void PulseOutput::finish(Voice *v)
{
    if (v->drain) {
        pa_operation_cancel(v->drain);
        pa_operation_unref(v->drain);
        v->drain = nullptr;
    }
    pa_stream_set_state_callback(v->stream, nullptr, nullptr);
    pa_stream_set_write_callback(v->stream, nullptr, nullptr);
    if (pa_stream_get_state(v->stream) == PA_STREAM_READY || pa_stream_get_state(v->stream) == PA_STREAM_CREATING)
        pa_stream_disconnect(v->stream);
    pa_stream_unref(v->stream);
    m_voices.erase(std::find_if(m_voices.begin(), m_voices.end(), [v](const auto &p) { return p.get() == v; }));
}

void PulseOutput::cut()
{
    if (!m_loop)
        return;
    const LoopLock lock(m_loop);
    const Clock::time_point now = Clock::now();
    std::vector<Voice *> gone;
    for (const auto &v : m_voices)
        if (now < v->endsAt || now > v->endsAt + LingerLimit)
            gone.push_back(v.get());
    for (Voice *v : gone)
        finish(v);
}

void PulseOutput::shutDown()
{
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        m_ended = true;
    }
    if (!m_loop)
        return;
    {
        const LoopLock lock(m_loop);
        while (!m_voices.empty())
            finish(m_voices.front().get());
        dropContext();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
    setLink(Link::None);
}

std::unique_ptr<SoundOutput> makeSoundOutput()
{
    return std::make_unique<PulseOutput>();
}

#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace frock {

namespace fs = std::filesystem;

namespace {

// One output format, never adjusted to the device: every clip then decodes to the same number
// of bytes, so a headless run learns exactly the lengths a run with speakers plays.
constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
// Nothing is heard through the dummy driver; a short buffer only makes closing it quick, since
// SDL waits out the buffer it is pretending to play (a test suite opens hundreds of engines).
constexpr int kDummyBufferFrames = 256;
constexpr double kBytesPerSecond = kRate * kOutputChannels * 2.0;

// The first channels are handed to sources, one each while it plays, so restarting a source
// never cuts off someone else; one-shots share the rest.
constexpr int kSourceChannels = 16;
constexpr int kMixChannels = 32;
constexpr int kOneShotGroup = 1;

constexpr std::array<const char*, 2> kExtensions{".ogg", ".wav"};

void report(const std::string& text) {
    std::fprintf(stderr, "audio: %s\n", text.c_str());
}

int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

bool shown(const Object& o) {
    return !o.removed() && o.active();
}

// A loaded clip; a null chunk marks one that could not be used and was already reported.
struct Clip {
    Mix_Chunk* chunk = nullptr;
    double seconds = 0;
};

// Opens SDL's audio and the mixer; `driver` forces one of SDL's audio drivers.
bool openMixer(const char* driver, int bufferFrames, std::string& error) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!up) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudioDevice(kRate, kFormat, kOutputChannels, bufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

struct Audio::Impl {
    // What a sounding source has left: its own clip and the longest one-shot over it.
    struct Sounding {
        Object* object;
        SoundSource* source;
        Mix_Chunk* chunk = nullptr;
        double length = 0;
        double clipLeft = 0;
        double oneShotLeft = 0;
        bool mixerLooping = false;
    };

    fs::path dir;
    std::thread::id home = std::this_thread::get_id();  // the game's thread, which made us
    bool mixer = false;                                 // open, on a real device or the dummy one
    bool heard = false;  // on a real device: only then does anything reach the mixer's channels
    float master = 1;    // the player's mute, over every source
    float music = 1, sounds = 1;  // the grown-ups' volumes, by kind of source

    mutable std::mutex cacheMutex;
    std::unordered_map<std::string, Clip> clips;
    std::mutex loadMutex;  // one load at a time, so a bad clip is reported once

    std::vector<Sounding> sounding;
    // Who last started something on each channel: a source's own channel, or a one-shot's.
    std::array<const Object*, kMixChannels> owner{};
    // Sources that were enabled on a shown object at the last update, sorted by address.
    std::vector<Object*> live;
    std::vector<Object*> nowLive;

    fs::path fileOf(const std::string& name) const {
        // Names are plain: a clip cannot reach outside the sound folder.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
            name.find("..") != std::string::npos)
            return {};
        for (const char* ext : kExtensions) {
            fs::path p = dir / (name + ext);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p;
        }
        return {};
    }

    const Clip* cached(const std::string& name) const {
        std::lock_guard lock(cacheMutex);
        auto it = clips.find(name);
        return it == clips.end() ? nullptr : &it->second;
    }

    // The clip, loaded on first use; null when it cannot be played.
    const Clip* clip(const std::string& name) {
        if (name.empty()) return nullptr;
        const Clip* c = cached(name);
        if (!c) {
            std::lock_guard serial(loadMutex);
            c = cached(name);
            if (!c) {
                Clip loaded = load(name);
                std::lock_guard lock(cacheMutex);
                c = &clips.emplace(name, loaded).first->second;
            }
        }
        return c->chunk ? c : nullptr;
    }

    Clip load(const std::string& name) const {
        // Without a mixer every clip is silent; that was said once when opening.
        if (!mixer) return {};
        const fs::path file = fileOf(name);
        if (file.empty()) {
            report("no sound \"" + name + "\" (" + name + ".ogg or " + name + ".wav) in " +
                   dir.string());
            return {};
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) {
            report("cannot read sound \"" + name + "\" from " + file.string() + ": " +
                   Mix_GetError());
            // SDL keeps the error in storage of this thread that it frees only for threads it
            // made itself; a scene loader's worker would leak it at every broken clip.
            if (std::this_thread::get_id() != home) SDL_TLSCleanup();
            return {};
        }
        if (chunk->alen == 0) {
            report("sound \"" + name + "\" in " + file.string() + " holds no sound");
            Mix_FreeChunk(chunk);
            return {};
        }
        return {chunk, chunk->alen / kBytesPerSecond};
    }

    Sounding* find(const Object& o) {
        for (Sounding& s : sounding)
            if (s.object == &o) return &s;
        return nullptr;
    }

    Sounding& track(Object& o) {
        if (Sounding* s = find(o)) return *s;
        return sounding.emplace_back(Sounding{&o, o.sound.get()});
    }

    void notePlaying(Sounding& s) { s.source->remaining_ = std::max(s.clipLeft, s.oneShotLeft); }

    int channelFor(const Object& o, SoundSource& src) {
        if (src.channel_ >= 0) return src.channel_;
        for (int c = 0; c < kSourceChannels; ++c)
            if (!owner[c]) {
                owner[c] = &o;
                src.channel_ = c;
                return c;
            }
        return -1;  // more sources sounding than channels: this one plays on unheard
    }

    float gain(const Object& o) const {
        return master * (o.sound && o.sound->music ? music : sounds);
    }

    // Every channel at its owner's volume again, after a gain changed.
    void applyGains() {
        if (!heard) return;
        for (int c = 0; c < kMixChannels; ++c)
            if (const Object* o = owner[c]; o && o->sound)
                Mix_Volume(c, mixVolume(o->sound->volume * gain(*o)));
    }

    void mix(int channel, const Object& o, Mix_Chunk* chunk, bool loop, float volume) {
        owner[channel] = &o;
        Mix_Volume(channel, mixVolume(volume * gain(o)));
        Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    }

    void startClip(Sounding& s, const Clip& c) {
        SoundSource& src = *s.source;
        s.chunk = c.chunk;
        s.length = c.seconds;
        s.clipLeft = c.seconds;
        s.mixerLooping = src.loop;
        src.started_ = true;
        notePlaying(s);
        if (!heard) return;
        if (const int ch = channelFor(*s.object, src); ch >= 0)
            mix(ch, *s.object, c.chunk, src.loop, src.volume);
    }

    void endClip(Sounding& s) {
        SoundSource& src = *s.source;
        s.clipLeft = 0;
        src.started_ = false;
        if (src.channel_ >= 0) {
            if (heard) Mix_HaltChannel(src.channel_);
            owner[src.channel_] = nullptr;
            src.channel_ = -1;
        }
        notePlaying(s);
    }

    void oneShot(Sounding& s, const Clip& c) {
        s.oneShotLeft = std::max(s.oneShotLeft, c.seconds);
        notePlaying(s);
        if (!heard) return;
        int ch = Mix_GroupAvailable(kOneShotGroup);
        // A child tapping faster than the effects finish: the oldest effect gives way.
        if (ch < 0) ch = Mix_GroupOldest(kOneShotGroup);
        if (ch >= 0) mix(ch, *s.object, c.chunk, false, s.source->volume);
    }

    // Ends everything of the object on the mixer, its own channel and its one-shots.
    void halt(const Object& o) {
        for (int c = 0; c < kMixChannels; ++c)
            if (owner[c] == &o) {
                if (heard) Mix_HaltChannel(c);
                owner[c] = nullptr;
            }
    }

    static void quiet(SoundSource& src) {
        src.started_ = false;
        src.remaining_ = 0;
        src.channel_ = -1;
    }

    void silence(Object& o) {
        halt(o);
        std::erase_if(sounding, [&](const Sounding& s) { return s.object == &o; });
        if (o.sound) quiet(*o.sound);
    }

    // Moves one sounding source on by `dt`; false once it has nothing left to play.
    bool advance(Sounding& s, double dt) {
        Object& o = *s.object;
        SoundSource* src = o.sound.get();
        if (src != s.source || !shown(o) || !src->enabled_) {
            halt(o);
            if (src == s.source) quiet(*src);
            return false;
        }
        s.oneShotLeft = std::max(0.0, s.oneShotLeft - dt);
        if (src->started_) {
            s.clipLeft -= dt;
            if (s.clipLeft <= 0) {
                if (src->loop) {
                    s.clipLeft = s.length + std::fmod(s.clipLeft, s.length);
                    // Made to loop after it started: the mixer was told to play it once.
                    if (!s.mixerLooping && heard && src->channel_ >= 0)
                        mix(src->channel_, o, s.chunk, true, src->volume);
                    s.mixerLooping = true;
                } else {
                    endClip(s);
                }
            }
        }
        notePlaying(s);
        return src->playing();
    }

    void markLive(Object& o) {
        auto it = std::lower_bound(live.begin(), live.end(), &o, std::less<>());
        if (it == live.end() || *it != &o) live.insert(it, &o);
    }

    void unmarkLive(const Object& o) {
        auto it = std::lower_bound(live.begin(), live.end(), &o, std::less<>());
        if (it != live.end() && *it == &o) live.erase(it);
    }

    bool wasLive(const Object& o) const {
        return std::binary_search(live.begin(), live.end(), &o, std::less<>());
    }
};

Audio::Audio(fs::path soundDir, bool device) : impl_(std::make_unique<Impl>()) {
    impl_->dir = std::move(soundDir);
    std::string error;
    if (device) {
        impl_->mixer = impl_->heard = openMixer(nullptr, kBufferFrames, error);
        if (!impl_->heard) report("no sound device (" + error + "); the game plays silently");
    }
    // Silent runs still need the mixer to decode clips for their lengths; SDL's dummy driver
    // gives it one that plays nothing.
    if (!impl_->mixer) {
        impl_->mixer = openMixer("dummy", kDummyBufferFrames, error);
        if (!impl_->mixer)
            report("cannot open the sound mixer (" + error + "); no sound will play at all");
    }
    if (impl_->mixer) {
        Mix_AllocateChannels(kMixChannels);
        Mix_GroupChannels(kSourceChannels, kMixChannels - 1, kOneShotGroup);
    }
}

Audio::~Audio() {
    if (!impl_->mixer) return;
    for (int c = 0; c < kMixChannels; ++c)
        if (impl_->owner[c] && impl_->heard) Mix_HaltChannel(c);
    for (auto& [name, clip] : impl_->clips)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::hasClip(const std::string& clip) const {
    return !impl_->fileOf(clip).empty();
}

void Audio::preload(const std::string& clip) {
    impl_->clip(clip);
}

void Audio::play(Object& o) {
    SoundSource* src = o.sound.get();
    if (!src || !src->enabled_ || !shown(o)) return;
    const bool was = src->playing();
    Impl::Sounding& s = impl_->track(o);
    const Clip* c = impl_->clip(src->clip);
    if (!c) {
        // The old clip must not play on as if it were the new one.
        impl_->endClip(s);
        if (!src->playing()) impl_->silence(o);
        return;
    }
    impl_->startClip(s, *c);
    if (!was && observer_) observer_(o);
}

void Audio::playOneShot(Object& o, const std::string& clip) {
    SoundSource* src = o.sound.get();
    if (!src || !src->enabled_ || !shown(o)) return;
    const Clip* c = impl_->clip(clip.empty() ? src->clip : clip);
    if (!c) return;
    const bool was = src->playing();
    impl_->oneShot(impl_->track(o), *c);
    if (!was && observer_) observer_(o);
}

void Audio::stop(Object& o) {
    if (o.sound) impl_->silence(o);
}

void Audio::setEnabled(Object& o, bool on) {
    SoundSource* src = o.sound.get();
    // Switching on what is already on is no new start: a tool turned a little every frame
    // must not restart its sound every frame.
    if (!src || src->enabled_ == on) return;
    src->enabled_ = on;
    if (!on) {
        impl_->silence(o);
        impl_->unmarkLive(o);
        return;
    }
    if (!shown(o)) return;  // it starts when its object is shown
    impl_->markLive(o);
    if (src->playOnEnable) play(o);
}

namespace {
float gainOf(float g) {
    return g >= 1 ? 1 : (g > 0 ? g : 0);  // written so that NaN ends up at 0
}
}  // namespace

void Audio::setVolume(Object& o, float v) {
    SoundSource* src = o.sound.get();
    if (!src) return;
    src->volume = gainOf(v);
    if (!impl_->heard) return;
    for (int c = 0; c < kMixChannels; ++c)
        if (impl_->owner[c] == &o) Mix_Volume(c, mixVolume(src->volume * impl_->gain(o)));
}

void Audio::setMasterGain(float g) {
    impl_->master = gainOf(g);
    impl_->applyGains();
}

float Audio::masterGain() const {
    return impl_->master;
}

void Audio::setMusicGain(float g) {
    impl_->music = gainOf(g);
    impl_->applyGains();
}

void Audio::setSoundGain(float g) {
    impl_->sounds = gainOf(g);
    impl_->applyGains();
}

float Audio::musicGain() const {
    return impl_->music;
}

float Audio::soundGain() const {
    return impl_->sounds;
}

float Audio::audibleVolume(const Object& o) const {
    return o.sound ? o.sound->volume * impl_->gain(o) : 0;
}

bool Audio::isPlaying(const Object& o) const {
    return o.sound && o.sound->playing();
}

std::vector<Object*> Audio::activeSources(World& w) const {
    std::vector<Object*> out;
    w.forEach([&](Object& o) {
        if (o.sound && o.sound->enabled_ && o.active()) out.push_back(&o);
    });
    return out;
}

void Audio::update(World& w, float unscaledDelta) {
    const double dt = unscaledDelta > 0 ? unscaledDelta : 0;
    std::erase_if(impl_->sounding, [&](Impl::Sounding& s) { return !impl_->advance(s, dt); });

    // A source set to play on enable starts whenever it comes alive: with its scene, when
    // switched on, and when its object is shown again.
    auto& now = impl_->nowLive;
    now.clear();
    w.forEach([&](Object& o) {
        if (o.sound && o.sound->enabled_ && o.active()) now.push_back(&o);
    });
    for (Object* o : now)
        if (!impl_->wasLive(*o) && o->sound->playOnEnable && !o->sound->playing()) play(*o);
    std::sort(now.begin(), now.end(), std::less<>());
    impl_->live.swap(now);
}

void Audio::forget(const Object& o) {
    impl_->halt(o);
    std::erase_if(impl_->sounding, [&](const Impl::Sounding& s) { return s.object == &o; });
    impl_->unmarkLive(o);
    std::erase(impl_->nowLive, &o);
}

}  // namespace frock

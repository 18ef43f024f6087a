#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Picture.h"
#include "platform/scene/Registry.h"

// On the needle: each dot it meets becomes a stitch, in any order, and
// counts once (it loses its collider with its first stitch).
class StitchingDotCollision : public frock::Behaviour {
  public:
    // Stitches made in this scene; the scene resets it when it sees them all.
    static int scounter;

    frock::PictureRef stitchPicture;  // the stitched dot

    void bind(frock::Fields& f) override { f("wdot", stitchPicture); }
    void start() override { scounter = 0; }
    void onContactBegin(const frock::Contact& c) override;
    static const frock::Registered registration;
};

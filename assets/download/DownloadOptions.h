// The settings of a download batch and of each of its downloads.
#pragma once

#include "assets/download/VerifyBy.h"

namespace Quillborne::Framework::Assets {

struct DownloadOptions {
    // Transfers running at once (at least 1).
    int maxDownloads = 3;
    // Seconds of real time between progress reports.
    float sampleTime = 1.0f;
    // The check a finished file must pass; the asset manager passes its own `verifyBy`.
    VerifyBy verifyBy = VerifyBy::CRC;
    // Failed attempts of one file before the whole batch fails.
    int maxTries = 5;
    // Seconds of real time before the first retry of a file; each further retry waits twice
    // as long, up to maxRetryDelay.
    float retryDelay = 1.0f;
    float maxRetryDelay = 30.0f;
    // Seconds without a byte before a transfer counts as failed.
    int stallTimeout = 30;
    // Seconds of real time a frame may spend reading back what temporary files held before
    // their transfers began, for the CRC (at least one slice is read each frame).
    float rereadTime = 0.001f;
    // Seconds of real time a frame's web request pump may spend taking in the batch's bytes
    // before its transfers wait for the next frame (each takes at least one chunk a frame).
    float receiveTime = 0.001f;
};

}  // namespace Quillborne::Framework::Assets

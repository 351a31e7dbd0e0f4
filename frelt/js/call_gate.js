// The gate a relay keeps in front of the host, in a script world the page
// cannot reach: before a call's text crosses to the host it is measured (its
// UTF-8 bytes, as the host will see them), and one over the message bound, or
// one that would put the web view's calls still waiting for an answer past
// their bound, is answered at once with the host's error, never sent. The
// host's own checks stay; this keeps such a text from being copied across.
//
// The host first defines the limits on this world's window:
//   __FRELT_CALL_LIMITS__ = { messageBytes, inFlightBytes, tooLarge, inFlight }
// `tooLarge` is the host's refusal text of an oversized message; `inFlight`
// the refusal of a call past the in-flight bound, with "{held}" and "{size}"
// standing for the bytes already waiting and the call's own.
//
// Defines __FRELT_CALL_GATE__.admit(text) -> { answer } (refused: the answer
// text to hand back, or null when the text has no id and nobody to answer) or
// { release } (send it, and call release() once its answer came or failed).
(function () {
    'use strict';
    const limits = window.__FRELT_CALL_LIMITS__;
    if (!limits || window.__FRELT_CALL_GATE__) {
        return;
    }
    // The transport's id, as the host reads it: up to 16 digits, a line break.
    const maxIdDigits = 16;
    let held = 0;

    // Bytes of UTF-8; a lone surrogate becomes U+FFFD, three bytes, as the
    // host's copy of the text has it.
    function utf8Bytes(text) {
        let bytes = 0;
        for (let i = 0; i < text.length; i += 1) {
            const unit = text.charCodeAt(i);
            if (unit < 0x80) {
                bytes += 1;
            } else if (unit < 0x800) {
                bytes += 2;
            } else if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.length &&
                       text.charCodeAt(i + 1) >= 0xdc00 && text.charCodeAt(i + 1) < 0xe000) {
                bytes += 4;
                i += 1;
            } else {
                bytes += 3;
            }
        }
        return bytes;
    }

    function idOf(text) {
        const split = text.slice(0, maxIdDigits + 1).indexOf('\n');
        return split > 0 && /^[0-9]+$/.test(text.slice(0, split)) ? text.slice(0, split) : null;
    }

    function refuse(id, why) {
        return { answer: id === null ? null : id + '\nerror\n' + why };
    }

    function admit(text) {
        const id = idOf(text);
        const head = id === null ? 0 : id.length + 1;
        // Every unit is at least one byte: a text this long is too large
        // whatever it holds, and is not walked.
        const size = text.length - head > limits.messageBytes
            ? text.length - head
            : utf8Bytes(text) - head;
        if (size > limits.messageBytes) {
            return refuse(id, limits.tooLarge);
        }
        if (held + size > limits.inFlightBytes) {
            return refuse(id, limits.inFlight.replace('{held}', String(held))
                .replace('{size}', String(size)));
        }
        held += size;
        let released = false;
        return {
            release: function () {
                if (!released) {
                    released = true;
                    held -= size;
                }
            },
        };
    }

    Object.defineProperty(window, '__FRELT_CALL_GATE__', { value: Object.freeze({ admit: admit }) });
})();

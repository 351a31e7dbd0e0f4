"""What the missing-runtime dialog must show, checked on what the helper and a
screenshot read back from the running dialog."""

import re
import subprocess

DOWNLOAD_URL = "https://developer.microsoft.com/en-us/microsoft-edge/webview2/"
PARAGRAPHS = [
    "Could not find the WebView2 Runtime.",
    "Make sure it is installed or download it from " + DOWNLOAD_URL,
    "You may have it installed on another user account, but it is not available for this one.",
]
LINK = re.compile(r'<A HREF="([^"]*)">([^<]*)</A>', re.IGNORECASE)


def visible_text(markup):
    """The text a link control shows: each link as its visible part."""
    return LINK.sub(lambda m: m.group(2), markup)


def check_dialog(test, dialog):
    """The window, its icon, its text and its one button."""
    test.assertIsNotNone(dialog, "no window titled Error appeared")
    test.assertEqual(dialog["window"]["text"], "Error")
    controls = [c for c in dialog["controls"] if c["visible"]]
    buttons = [c["text"] for c in controls if c["class"] == "Button"]
    test.assertEqual(buttons, ["OK"], "exactly one button, OK")
    test.assertTrue(any(c["icon"] for c in controls), "the dialog shows an icon")
    texts = [c["text"] for c in controls if c["text"] and c["class"] != "Button"]
    test.assertEqual(len(texts), 1, "one text control: %r" % texts)
    markup = texts[0]
    links = LINK.findall(markup)
    test.assertEqual(links, [(DOWNLOAD_URL, DOWNLOAD_URL)],
                     "one link whose visible text is its address")
    test.assertEqual(visible_text(markup), "\n\n".join(PARAGRAPHS) + "\n")
    test.assertEqual(dialog["others"], [], "no other window is on the screen")


def red_share(png, rect, window_rect):
    """The share of clearly red pixels in `rect` (screen coordinates) of a
    screenshot of the window at `window_rect`."""
    left, top = rect[0] - window_rect[0], rect[1] - window_rect[1]
    width, height = rect[2] - rect[0], rect[3] - rect[1]
    done = subprocess.run(
        ["convert", png, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage",
         "-depth", "8", "rgb:-"], capture_output=True, check=True)
    data = done.stdout
    pixels = [data[i:i + 3] for i in range(0, len(data) - 2, 3)]
    red = sum(1 for r, g, b in pixels if r > 150 and g < 110 and b < 110)
    return red / max(len(pixels), 1)


def check_error_icon(test, dialog, png):
    """The icon is the error icon: a red disc."""
    icon = next(c for c in dialog["controls"] if c["icon"])
    share = red_share(png, icon["rect"], dialog["window"]["rect"])
    test.assertGreater(share, 0.25, "the icon is mostly red (the error icon)")


OCR_SCALE = 3


def ocr(png, output):
    """tesseract on a screenshot made grey and 3x larger, read as one block."""
    big = png + ".ocr.png"
    subprocess.run(["convert", png, "-colorspace", "Gray", "-resize", "%d%%" % (OCR_SCALE * 100),
                    big], check=True)
    done = subprocess.run(["tesseract", big, "-", "--psm", "6", *output], capture_output=True,
                          text=True, check=True)
    return done.stdout


def ocr_text(png):
    return " ".join(ocr(png, []).split())


def word_centre(png, fragment):
    """Where (in window pixels) OCR sees the first word holding `fragment`."""
    for line in ocr(png, ["tsv"]).splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) == 12 and fragment in fields[11]:
            left, top, width, height = (int(v) for v in fields[6:10])
            return ((left + width // 2) // OCR_SCALE, (top + height // 2) // OCR_SCALE)
    return None


def check_shown_text(test, png):
    """The words of the three paragraphs are on the screen, compared without
    spaces (OCR joins short words); the address is left out, since OCR does
    not read a wrapped, underlined address reliably."""
    seen = ocr_text(png).replace(" ", "")
    for words in (PARAGRAPHS[0], "Make sure it is installed or download it from", PARAGRAPHS[2]):
        test.assertIn(words.replace(" ", ""), seen)

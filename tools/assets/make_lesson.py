#!/usr/bin/env python3
"""Makes one narrated movie of the demo product from a recipe: pictures of the picture library
appear one by one (they drop in, fade, drive across), a caption names them and espeak-ng says
the step's sentence over a soft music bed. Each picture is drawn once to PNG by rsvg-convert;
ffmpeg moves and overlays them, so a movie costs about one encode.

  make_lesson.py lesson OUT.mp4 RECIPE.json LANG TOOLS
  make_lesson.py outro  OUT.mp4 won|lost LANG "Title" PICTURE TOOLS

LANG is "ro" or "en". TOOLS is "PICTURES_DIR:TEXT_WIDTH_PROGRAM:TITLES_FILE": the picture
library, the program that measures text (kavo_text_width) and a file that gets one line per
title drawn (text, pixel size, left edge, frame width) so a test can check no title is cut.

A recipe (JSON): {"background": "RRGGBB", "ground": "RRGGBB", "tune": ["C4", ...] (the notes of the
music bed), "title": {"ro": .., "en": ..},
"steps": [{"say": {"ro": .., "en": ..}, "caption": {..}, "clear": false, "hold": 0.8,
"show": [{"picture": "cat", "x": 0.5, "y": 0.5, "size": 0.3, "label": "1",
"move": [x, y, seconds]}]}]}. Positions are the picture's centre in fractions of the frame;
size is its height in fractions of the frame's height. A picture "shape:circle:RRGGBB" (circle,
square, triangle, star) is drawn here.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The player scales a movie to the screen; flat pictures lose nothing at this size, and a movie
# costs about half what it would at 1280x720 to make.
W, H, FPS = 960, 540, 25
S = W / 1280  # sizes below are given for a 1280-wide frame
FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
MARGIN = int(40 * S)  # nothing drawn comes nearer than this to a side of the frame
MIN_TITLE_SIZE = int(40 * S)  # below this a title is split over two lines instead of shrunk further
FADE = 0.4
SHORTEST_LESSON = 22.0  # a shorter lesson ends by saying its words again
RECAP = {"ro": "Să repetăm: ", "en": "Let's say them again: "}
RECAP_CAPTION = {"ro": "Să repetăm!", "en": "Let's say them again!"}

SHAPES = {
    "circle": '<circle cx="100" cy="100" r="84" fill="#{c}" stroke="#00000030" stroke-width="8"/>',
    "square": '<rect x="22" y="22" width="156" height="156" rx="10" fill="#{c}" stroke="#00000030" stroke-width="8"/>',
    "triangle": '<path d="M100 18 L184 176 L16 176 Z" fill="#{c}" stroke="#00000030" stroke-width="8" stroke-linejoin="round"/>',
    "star": '<path d="M100 12 L124 74 L190 76 L138 116 L156 182 L100 144 L44 182 L62 116 L10 76 L76 74 Z" '
            'fill="#{c}" stroke="#00000030" stroke-width="8" stroke-linejoin="round"/>',
}


def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


class Titles:
    """Fits text to the frame with the real font and records every title drawn."""

    def __init__(self, measurer, record):
        self.measurer, self.record, self.lines = measurer, record, []

    def width(self, text, size):
        out = subprocess.run([self.measurer, FONT, str(size), text], check=True, capture_output=True, text=True)
        return int(out.stdout.split()[0])

    def fit(self, text, size, max_width=W - 2 * MARGIN):
        """The lines of `text` and the largest size up to `size` at which each fits `max_width`."""
        lines = [text]
        while True:
            widest = max(self.width(line, size) for line in lines)
            if widest <= max_width:
                return lines, size
            smaller = max(1, int(size * max_width / widest))
            if smaller < MIN_TITLE_SIZE and len(lines) == 1 and " " in text:
                words = text.split(" ")
                best = min(range(1, len(words)), key=lambda i: abs(len(" ".join(words[:i])) - len(text) / 2))
                lines = [" ".join(words[:best]), " ".join(words[best:])]
                continue
            size = smaller if smaller < size else size - 1

    def draw(self, work, name, text, size, y, colour="white", enable=None, centre=W / 2):
        """A drawtext filter for `text` centred on `centre` at height `y` (its top), fitted to the
        frame."""
        lines, size = self.fit(text, int(size * S), int(2 * min(centre - MARGIN, W - MARGIN - centre)))
        filters = []
        for i, line in enumerate(lines):
            path = os.path.join(work, f"{name}{i}.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(line)
            left = int(centre - self.width(line, size) / 2)
            self.lines.append(f"{line}\t{size}\t{left}\t{W}")
            f_ = (f"drawtext=fontfile={FONT}:textfile={path}:fontsize={size}:fontcolor={colour}"
                  f":borderw={max(2, size // 18)}:bordercolor=black@0.55:x={left}:y={int(y + i * size * 1.15)}")
            if enable:
                f_ += f":enable='{enable}'"
            filters.append(f_)
        return filters

    def save(self):
        os.makedirs(os.path.dirname(self.record) or ".", exist_ok=True)
        with open(self.record, "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in self.lines))


def picture_png(pictures, work, name, height):
    png = os.path.join(work, f"pic_{len(os.listdir(work))}.png")
    if name.startswith("shape:"):
        _, shape, colour = name.split(":")
        svg = os.path.join(work, f"{shape}_{colour}.svg")
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">'
                    + SHAPES[shape].format(c=colour) + "</svg>")
    else:
        svg = os.path.join(pictures, name + ".svg")
        if not os.path.isfile(svg):
            sys.exit(f"make_lesson: no picture {name} in {pictures}")
    run(["rsvg-convert", "-h", str(height), "-o", png, svg])
    return png


def speak(work, index, text, lang):
    wav = os.path.join(work, f"say{index}.wav")
    voice = "ro" if lang == "ro" else "en-gb"
    try:
        run(["espeak-ng", "-v", voice, "-s", "135", "-p", "60", "-w", wav, text], stderr=subprocess.DEVNULL)
    except (OSError, subprocess.CalledProcessError):
        run(["sox", "-n", "-r", "22050", wav, "trim", "0", "0.5"])
    seconds = float(subprocess.run(["soxi", "-D", wav], check=True, capture_output=True, text=True).stdout)
    return wav, seconds


def music_bed(work, seconds, notes):
    """A soft plucked tune, repeated under the whole movie."""
    parts = []
    for i, note in enumerate(notes):
        part = os.path.join(work, f"note{i}.wav")
        run(["sox", "-n", "-r", "44100", "-c", "1", part, "synth", "0.5", "pluck", note, "fade", "0", "0.5", "0.35",
             "vol", "0.5"])
        parts.append(part)
    tune = os.path.join(work, "tune.wav")
    run(["sox", *parts, tune])
    bed = os.path.join(work, "bed.wav")
    repeats = int(seconds / (0.5 * len(notes))) + 1
    run(["sox", tune, bed, "repeat", str(repeats), "trim", "0", f"{seconds:.2f}", "fade", "0.5", "-0", "1.5"])
    return bed


def encode(out, work, seconds, background, ground, pictures_in, overlays, texts, speech, notes):
    """Overlays the placed pictures and texts on the background, mixes speech over the bed."""
    inputs = ["-f", "lavfi", "-i", f"color=c=0x{background}:s={W}x{H}:d={seconds:.2f}:r={FPS}"]
    chain = ["[0:v]format=yuv420p"]
    if ground:
        chain.append(f"drawbox=x=0:y={int(H * 0.78)}:w={W}:h={H - int(H * 0.78)}:color=0x{ground}:t=fill")
    graph = [",".join(chain) + "[bg0]"]
    last = "bg0"
    for i, (png, start, end) in enumerate(pictures_in):
        # Decoded once and repeated, not read again for every frame.
        inputs += ["-i", png]
        n = i + 1
        frames = max(1, int((end - start) * FPS))
        graph.append(f"[{n}:v]format=rgba,loop=loop={frames - 1}:size=1:start=0,setpts=N/{FPS}/TB,"
                     f"fade=in:st=0:d={FADE}:alpha=1,"
                     f"fade=out:st={max(0, end - start - FADE):.2f}:d={FADE}:alpha=1,"
                     f"setpts=PTS-STARTPTS+{start:.2f}/TB[p{n}]")
        x, y = overlays[i]
        graph.append(f"[{last}][p{n}]overlay=x='{x}':y='{y}':eof_action=pass:format=auto[bg{n}]")
        last = f"bg{n}"
    graph.append(f"[{last}]" + (",".join(texts) if texts else "null") + "[v]")
    audio_base = len(pictures_in) + 1
    bed = music_bed(work, seconds, notes)
    inputs += ["-i", bed]
    mix = [f"[{audio_base}:a]volume=0.35[bed]"]
    labels = ["[bed]"]
    for j, (wav, start) in enumerate(speech):
        inputs += ["-i", wav]
        ms = int(start * 1000)
        mix.append(f"[{audio_base + 1 + j}:a]aresample=44100,adelay={ms}|{ms}[s{j}]")
        labels.append(f"[s{j}]")
    mix.append("".join(labels) + f"amix=inputs={len(labels)}:duration=first:normalize=0,aformat=channel_layouts=stereo[a]")
    graph += mix
    script = os.path.join(work, "graph.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(";\n".join(graph))
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", *inputs,
         "-filter_complex_script", script, "-map", "[v]", "-map", "[a]", "-t", f"{seconds:.2f}",
         "-c:v", "libx264", "-preset", "veryfast", "-tune", "animation", "-pix_fmt", "yuv420p", "-r", str(FPS),
         "-c:a", "aac", "-b:a", "96k", "-movflags", "+faststart", out + ".part.mp4"])
    os.replace(out + ".part.mp4", out)


def place(item, start, png_height):
    """ffmpeg overlay position expressions: the picture drops onto its place with a small bounce,
    then moves on when asked."""
    cx, cy = item.get("x", 0.5) * W, item.get("y", 0.5) * H
    half = png_height / 2
    # The picture's own width is the overlay's w; its height is png_height.
    x = f"{cx:.0f}-w/2"
    drop = f"{cy - half:.0f}-{60 * S:.0f}*exp(-6*(t-{start:.2f}))*cos(12*(t-{start:.2f}))"
    y = drop
    if "move" in item:
        tx, ty, secs = item["move"]
        dx, dy = (tx - item.get("x", 0.5)) * W, (ty - item.get("y", 0.5)) * H
        k = f"clip((t-{start + 0.6:.2f})/{secs},0,1)"
        x = f"{cx:.0f}-w/2+{dx:.0f}*{k}"
        y = f"{drop}+{dy:.0f}*{k}"
    return x, y


def lesson(out, recipe_path, lang, pictures, titles):
    with open(recipe_path, encoding="utf-8") as f:
        recipe = json.load(f)
    work = tempfile.mkdtemp()
    try:
        t = 1.2
        speech, shown, placed, texts = [], [], [], []
        texts += titles.draw(work, "title", recipe["title"][lang], 64, 36)
        open_pictures = []  # indexes into shown whose end is not known yet
        steps = list(recipe["steps"])
        said = [speak(work, i, step["say"][lang], lang) for i, step in enumerate(steps)]
        words = [step["caption"][lang].rstrip("!?.") for step in steps[:-1] if "caption" in step]
        length = 2.4 + sum(0.3 + secs + step.get("hold", 0.7) + (0.4 if step.get("clear") else 0)
                           for step, (_, secs) in zip(steps, said))
        if words and length < SHORTEST_LESSON:
            # Saying the new words once more helps a child keep them; it also gives the lesson time.
            steps.append({"say": {lang: RECAP[lang] + ", ".join(words) + "!"}, "caption": {lang: RECAP_CAPTION[lang]},
                          "hold": 1.2})
            said.append(speak(work, len(said), steps[-1]["say"][lang], lang))
        for index, step in enumerate(steps):
            if step.get("clear"):
                for k in open_pictures:
                    shown[k][2] = t
                open_pictures = []
                t += 0.4
            for item in step.get("show", []):
                height = int(item.get("size", 0.3) * H)
                png = picture_png(pictures, work, item["picture"], height)
                shown.append([png, t, None])
                placed.append(place(item, t, height))
                open_pictures.append(len(shown) - 1)
                if "label" in item:
                    label = item["label"] if isinstance(item["label"], str) else item["label"][lang]
                    ly = item.get("y", 0.5) * H + height / 2 + 4
                    texts += titles.draw(work, f"label{len(shown)}", label, 54, ly, "yellow",
                                         f"between(t,{t + 0.3:.2f},@END{len(shown) - 1}@)",
                                         item.get("x", 0.5) * W)
            wav, secs = said[index]
            speech.append((wav, t + 0.3))
            end = t + 0.3 + secs + step.get("hold", 0.7)
            if "caption" in step:
                texts += titles.draw(work, f"caption{index}", step["caption"][lang], 60, int(H * 0.82),
                                     "white", f"between(t,{t + 0.2:.2f},{end:.2f})")
            t = end
        seconds = t + 1.2
        for k in open_pictures:
            shown[k][2] = seconds
        # A picture's label leaves with it.
        for k, (_, _, picture_end) in enumerate(shown):
            texts = [text.replace(f"@END{k}@", f"{picture_end - FADE:.2f}") for text in texts]
        encode(out, work, seconds, recipe.get("background", "8ecae6"), recipe.get("ground"),
               [(p, s, e) for p, s, e in shown], placed, texts, speech,
               recipe.get("tune", ["C4", "E4", "G4", "E4", "D4", "F4", "A4", "G4"]))
        titles.save()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def outro(out, result, lang, title, picture, pictures, titles):
    work = tempfile.mkdtemp()
    try:
        won = result == "won"
        seconds = 4.5
        texts = titles.draw(work, "title", title, 110, int(H * 0.62))
        wav, _ = speak(work, 0, title, lang)
        shown, placed = [], []
        pic = picture_png(pictures, work, picture, int(H * 0.36))
        shown.append((pic, 0.2, seconds))
        placed.append(place({"x": 0.5, "y": 0.32}, 0.2, int(H * 0.36)))
        if won:
            for i, (x, y, colour) in enumerate([(0.18, 0.25, "ffd23c"), (0.82, 0.22, "ff6f8a"),
                                                 (0.26, 0.5, "3ab0e8"), (0.74, 0.5, "ffd23c")]):
                star = picture_png(pictures, work, f"shape:star:{colour}", int(H * 0.14))
                start = 0.5 + 0.25 * i
                shown.append((star, start, seconds))
                placed.append(place({"x": x, "y": y}, start, int(H * 0.14)))
        tune = ["C5", "E5", "G5", "C6"] if won else ["E4", "D4", "C4", "D4"]
        encode(out, work, seconds, "43aa8b" if won else "e9a15a", None, shown, placed, texts, [(wav, 0.4)], tune)
        titles.save()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) >= 6 and argv[1] == "lesson":
        _, _, out, recipe, lang, tools = argv[:6]
        pictures, measurer, record = tools.split(":")
        lesson(out, recipe, lang, pictures, Titles(measurer, record))
    elif len(argv) >= 8 and argv[1] == "outro":
        _, _, out, result, lang, title, picture, tools = argv[:8]
        pictures, measurer, record = tools.split(":")
        outro(out, result, lang, title, picture, pictures, Titles(measurer, record))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)

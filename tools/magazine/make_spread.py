#!/usr/bin/env python3
"""Draws one spread of the demo magazine: the spread image, the detail image of every picture on
it and the spread's page-area file, all from one layout so the areas lie exactly on the pictures.

    make_spread.py OUT_DIR SPREADS_TSV PRODUCT_JSON LEFT [LANG]

writes OUT_DIR/spreads/LEFT-RIGHT.png, OUT_DIR/PAGE_N.png for each picture and
OUT_DIR/Areas/PageLEFT.json. LANG is "ro" (the default) or "en": the pages of another language
than Romanian go to OUT_DIR/LANG/spreads/ and OUT_DIR/LANG/, with the same layout, so the one
page-area file (written with the Romanian pages) serves them all. SVG is turned into PNG with
rsvg-convert.
"""

import json
import os
import subprocess
import sys
import tempfile

PAGE = 700  # pixels a page is wide and high; the spread is two pages side by side
PPU = 100  # pixels per world unit in the magazine scene
SPREAD_Y = -0.2  # world y of the spread's centre (the scene builder places it there too)
DETAIL_W, DETAIL_H = 800, 600

# Where the two pictures of a page sit, in page pixels: (x, y, width, height), 4:3.
PICTURE_BOXES = [(40, 100, 300, 225), (360, 370, 300, 225)]

PAPER = {0: "#fdfaf3", 1: "#fff1dc", 2: "#eaf6e3", 3: "#e5effa", 4: "#f1e7fa"}
BAND = {0: "#9a8c7a", 1: "#e07a2f", 2: "#3f9a4a", 3: "#2f73c0", 4: "#8a4fc0"}

CAPTIONS = {
    "soare": "Soarele", "luna": "Luna", "stea": "Steaua", "nor": "Norul", "curcubeu": "Curcubeul",
    "balon": "Balonul", "pisica": "Pisica", "peste": "Peștele", "pasare": "Pasărea", "fluture": "Fluturele",
    "catel": "Cățelul", "melc": "Melcul", "buburuza": "Buburuza", "iepure": "Iepurașul", "copac": "Copacul",
    "floare": "Floarea", "mar": "Mărul", "ciuperca": "Ciuperca", "frunza": "Frunza", "para": "Para",
    "casa": "Casa", "masina": "Mașina", "barca": "Barca", "umbrela": "Umbrela", "minge": "Mingea",
    "zmeu": "Zmeul",
}

CAPTIONS_EN = {
    "soare": "The sun", "luna": "The moon", "stea": "The star", "nor": "The cloud", "curcubeu": "The rainbow",
    "balon": "The balloon", "pisica": "The cat", "peste": "The fish", "pasare": "The bird",
    "fluture": "The butterfly", "catel": "The puppy", "melc": "The snail", "buburuza": "The ladybird",
    "iepure": "The bunny", "copac": "The tree", "floare": "The flower", "mar": "The apple",
    "ciuperca": "The mushroom", "frunza": "The leaf", "para": "The pear", "casa": "The house",
    "masina": "The car", "barca": "The boat", "umbrela": "The umbrella", "minge": "The ball",
    "zmeu": "The kite",
}

# The page words of each language.
WORDS = {
    "ro": {"contents": "Cuprins", "chapter": "Capitolul", "magazine": "Revista KAVO", "captions": CAPTIONS},
    "en": {"contents": "Contents", "chapter": "Chapter", "magazine": "KAVO Magazine", "captions": CAPTIONS_EN},
}



def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def motif(name):
    """The picture drawn in a 320 x 240 box."""
    sky = '<rect width="320" height="240" fill="#bfe6ff"/>'
    grass = '<rect y="190" width="320" height="50" fill="#7cc36a"/>'
    water = '<rect width="320" height="240" fill="#5fb4e8"/>'
    night = '<rect width="320" height="240" fill="#1f2a5c"/>'
    eye = lambda x, y, r=6: f'<circle cx="{x}" cy="{y}" r="{r}" fill="#222"/>'
    d = {
        "soare": sky + '<g stroke="#ffb000" stroke-width="10" stroke-linecap="round">'
        + "".join(f'<line x1="160" y1="120" x2="{160 + 95 * c}" y2="{120 + 95 * s}"/>'
                  for c, s in [(1, 0), (-1, 0), (0, 1), (0, -1), (.7, .7), (-.7, .7), (.7, -.7), (-.7, -.7)])
        + '</g><circle cx="160" cy="120" r="62" fill="#ffd23f"/>' + eye(140, 110) + eye(180, 110)
        + '<path d="M135 140 Q160 165 185 140" stroke="#222" stroke-width="6" fill="none"/>',
        "luna": night + '<circle cx="170" cy="120" r="75" fill="#ffe98a"/><circle cx="205" cy="100" r="70" fill="#1f2a5c"/>'
        + '<circle cx="60" cy="50" r="5" fill="#fff"/><circle cx="270" cy="200" r="4" fill="#fff"/>'
        + '<circle cx="250" cy="40" r="3" fill="#fff"/>',
        "stea": night + '<polygon points="160,25 185,95 260,95 200,140 222,212 160,168 98,212 120,140 60,95 135,95"'
        ' fill="#ffd23f" stroke="#ffb000" stroke-width="6"/>',
        "nor": sky + '<g fill="#fff"><ellipse cx="110" cy="130" rx="60" ry="45"/><ellipse cx="170" cy="105" rx="70" ry="60"/>'
        '<ellipse cx="225" cy="135" rx="55" ry="40"/><rect x="80" y="130" width="170" height="45" rx="20"/></g>',
        "curcubeu": sky + "".join(
            f'<path d="M{40 + i * 14} 210 A{120 - i * 14} {120 - i * 14} 0 0 1 {280 - i * 14} 210"'
            f' stroke="{c}" stroke-width="14" fill="none"/>'
            for i, c in enumerate(["#e63946", "#f4a261", "#ffd23f", "#6abf4b", "#3a86ff", "#8338ec"])),
        "balon": sky + '<path d="M160 170 Q150 200 170 235" stroke="#555" stroke-width="3" fill="none"/>'
        '<ellipse cx="160" cy="100" rx="55" ry="70" fill="#e63946"/><polygon points="152,168 168,168 160,178" fill="#c62f3b"/>'
        '<ellipse cx="140" cy="75" rx="12" ry="20" fill="#ff8a93"/>',
        "pisica": grass.replace("#7cc36a", "#ffd9a8") + '<rect width="320" height="190" fill="#ffe9cc"/>'
        '<polygon points="100,70 120,10 150,60" fill="#f4a261"/><polygon points="220,70 200,10 170,60" fill="#f4a261"/>'
        '<circle cx="160" cy="110" r="75" fill="#f4a261"/>' + eye(130, 100, 9) + eye(190, 100, 9)
        + '<polygon points="150,125 170,125 160,137" fill="#e5596b"/>'
        '<g stroke="#333" stroke-width="3"><line x1="60" y1="125" x2="130" y2="135"/><line x1="60" y1="150" x2="130" y2="142"/>'
        '<line x1="260" y1="125" x2="190" y2="135"/><line x1="260" y1="150" x2="190" y2="142"/></g>',
        "peste": water + '<polygon points="230,120 295,70 295,170" fill="#f77f00"/><ellipse cx="160" cy="120" rx="90" ry="55" fill="#fcbf49"/>'
        + eye(105, 105, 9) + '<path d="M150 80 Q175 120 150 160" stroke="#f77f00" stroke-width="6" fill="none"/>'
        '<circle cx="60" cy="50" r="8" fill="none" stroke="#fff" stroke-width="3"/><circle cx="45" cy="25" r="5" fill="none" stroke="#fff" stroke-width="3"/>',
        "pasare": sky + '<ellipse cx="150" cy="140" rx="75" ry="50" fill="#3a86ff"/><circle cx="215" cy="95" r="35" fill="#3a86ff"/>'
        '<polygon points="245,90 285,100 245,110" fill="#ffb000"/>' + eye(222, 88, 6)
        + '<path d="M110 130 Q150 90 180 135 Z" fill="#1d5fd1"/><line x1="140" y1="188" x2="135" y2="215" stroke="#ffb000" stroke-width="5"/>'
        '<line x1="165" y1="188" x2="170" y2="215" stroke="#ffb000" stroke-width="5"/>',
        "fluture": sky.replace("#bfe6ff", "#e8fbe0") + '<g fill="#ff70a6"><ellipse cx="105" cy="85" rx="60" ry="50"/><ellipse cx="215" cy="85" rx="60" ry="50"/></g>'
        '<g fill="#ffd670"><ellipse cx="115" cy="165" rx="45" ry="38"/><ellipse cx="205" cy="165" rx="45" ry="38"/></g>'
        '<rect x="150" y="60" width="20" height="140" rx="10" fill="#333"/>'
        '<path d="M155 62 Q135 20 120 25 M165 62 Q185 20 200 25" stroke="#333" stroke-width="4" fill="none"/>',
        "catel": grass + '<rect width="320" height="190" fill="#dff3ff"/><ellipse cx="160" cy="120" rx="70" ry="75" fill="#b07a4f"/>'
        '<ellipse cx="85" cy="110" rx="25" ry="55" fill="#6f4a2e"/><ellipse cx="235" cy="110" rx="25" ry="55" fill="#6f4a2e"/>'
        + eye(135, 100, 9) + eye(185, 100, 9) + '<ellipse cx="160" cy="140" rx="18" ry="13" fill="#222"/>'
        '<path d="M160 153 Q160 175 175 180" stroke="#e5596b" stroke-width="8" fill="none"/>',
        "melc": grass + '<rect width="320" height="190" fill="#e8fbe0"/><path d="M40 200 L260 200 Q290 200 285 170 L260 160 L60 180 Z" fill="#c9b28a"/>'
        '<circle cx="160" cy="130" r="65" fill="#e09f3e"/><circle cx="160" cy="130" r="42" fill="#f2c078"/><circle cx="160" cy="130" r="20" fill="#e09f3e"/>'
        '<line x1="270" y1="165" x2="285" y2="115" stroke="#8a7650" stroke-width="5"/><circle cx="286" cy="112" r="7" fill="#222"/>',
        "buburuza": grass + '<rect width="320" height="190" fill="#e8fbe0"/><circle cx="160" cy="70" r="35" fill="#222"/>'
        '<path d="M70 170 A90 90 0 0 1 250 170 Z" fill="#e63946"/><line x1="160" y1="80" x2="160" y2="170" stroke="#222" stroke-width="6"/>'
        '<g fill="#222"><circle cx="120" cy="120" r="14"/><circle cx="200" cy="120" r="14"/><circle cx="105" cy="155" r="10"/><circle cx="215" cy="155" r="10"/></g>',
        "iepure": grass + '<rect width="320" height="190" fill="#eef6ff"/><ellipse cx="125" cy="60" rx="18" ry="55" fill="#ddd"/>'
        '<ellipse cx="195" cy="60" rx="18" ry="55" fill="#ddd"/><ellipse cx="125" cy="60" rx="8" ry="40" fill="#ffb3c6"/>'
        '<ellipse cx="195" cy="60" rx="8" ry="40" fill="#ffb3c6"/><circle cx="160" cy="140" r="62" fill="#eee"/>'
        + eye(138, 130, 8) + eye(182, 130, 8) + '<circle cx="160" cy="152" r="8" fill="#ff8fab"/>',
        "copac": sky + grass + '<rect x="140" y="120" width="40" height="90" fill="#8b5a2b"/>'
        '<g fill="#3f9a4a"><circle cx="160" cy="80" r="60"/><circle cx="110" cy="110" r="45"/><circle cx="210" cy="110" r="45"/></g>'
        '<g fill="#e63946"><circle cx="130" cy="80" r="8"/><circle cx="190" cy="95" r="8"/><circle cx="160" cy="120" r="8"/></g>',
        "floare": sky + grass + '<rect x="155" y="110" width="10" height="100" fill="#3f9a4a"/>'
        '<ellipse cx="130" cy="170" rx="25" ry="10" fill="#3f9a4a"/><g fill="#ff70a6">'
        + "".join(f'<circle cx="{160 + 38 * c}" cy="{90 + 38 * s}" r="26"/>'
                  for c, s in [(1, 0), (-1, 0), (0, 1), (0, -1), (.7, .7), (-.7, .7), (.7, -.7), (-.7, -.7)])
        + '</g><circle cx="160" cy="90" r="25" fill="#ffd23f"/>',
        "mar": '<rect width="320" height="240" fill="#fff4d6"/><path d="M160 70 Q155 40 170 25" stroke="#6b4226" stroke-width="7" fill="none"/>'
        '<path d="M168 45 Q205 20 225 45 Q195 65 168 45 Z" fill="#3f9a4a"/><circle cx="130" cy="135" r="65" fill="#e63946"/>'
        '<circle cx="190" cy="135" r="65" fill="#e63946"/><ellipse cx="120" cy="110" rx="14" ry="22" fill="#ff8a93"/>',
        "ciuperca": grass + '<rect width="320" height="190" fill="#eaf6e3"/><rect x="130" y="110" width="60" height="95" rx="20" fill="#f5ebe0"/>'
        '<path d="M50 125 Q160 -10 270 125 Z" fill="#d62828"/><g fill="#fff"><circle cx="110" cy="85" r="14"/><circle cx="165" cy="60" r="12"/>'
        '<circle cx="215" cy="95" r="13"/></g>',
        "frunza": '<rect width="320" height="240" fill="#fff7e6"/><path d="M50 200 Q60 40 270 40 Q260 200 50 200 Z" fill="#f4a261"/>'
        '<path d="M50 200 L240 70" stroke="#b5651d" stroke-width="6"/><path d="M110 160 L110 110 M150 132 L150 85 M190 104 L195 65" stroke="#b5651d" stroke-width="4"/>',
        "para": '<rect width="320" height="240" fill="#f3fbe6"/><path d="M160 55 Q160 35 175 25" stroke="#6b4226" stroke-width="7" fill="none"/>'
        '<circle cx="160" cy="90" r="38" fill="#c5d94a"/><circle cx="160" cy="160" r="62" fill="#c5d94a"/>'
        '<ellipse cx="140" cy="140" rx="12" ry="22" fill="#e3f08f"/>',
        "casa": sky + grass + '<rect x="90" y="100" width="140" height="110" fill="#f4a261"/><polygon points="75,105 160,35 245,105" fill="#c1440e"/>'
        '<rect x="145" y="150" width="35" height="60" fill="#6b4226"/><rect x="105" y="125" width="30" height="30" fill="#bde0fe" stroke="#fff" stroke-width="4"/>'
        '<rect x="190" y="125" width="30" height="30" fill="#bde0fe" stroke="#fff" stroke-width="4"/>',
        "masina": sky + '<rect y="185" width="320" height="55" fill="#777"/><rect x="50" y="110" width="220" height="65" rx="15" fill="#3a86ff"/>'
        '<path d="M95 110 L125 65 L205 65 L235 110 Z" fill="#3a86ff"/><path d="M110 108 L132 75 L160 75 L160 108 Z M170 108 L170 75 L198 75 L220 108 Z" fill="#bde0fe"/>'
        '<g fill="#222"><circle cx="100" cy="180" r="25"/><circle cx="220" cy="180" r="25"/></g><g fill="#bbb"><circle cx="100" cy="180" r="10"/><circle cx="220" cy="180" r="10"/></g>',
        "barca": sky + '<rect y="170" width="320" height="70" fill="#3a86ff"/><path d="M60 160 L260 160 L225 205 L95 205 Z" fill="#8b5a2b"/>'
        '<line x1="160" y1="30" x2="160" y2="160" stroke="#5a3a1a" stroke-width="6"/><polygon points="165,35 165,150 245,150" fill="#fff"/>'
        '<polygon points="155,55 155,150 95,150" fill="#ffd23f"/>',
        "umbrela": sky.replace("#bfe6ff", "#d9e4ec") + '<g stroke="#5fb4e8" stroke-width="4">'
        + "".join(f'<line x1="{x}" y1="{y}" x2="{x - 10}" y2="{y + 25}"/>' for x, y in [(40, 30), (90, 150), (270, 60), (250, 170), (60, 200)])
        + '</g><path d="M60 120 A100 90 0 0 1 260 120 Z" fill="#8338ec"/><path d="M160 120 L160 200 Q160 220 140 215" stroke="#333" stroke-width="7" fill="none"/>',
        "minge": grass + '<rect width="320" height="190" fill="#dff3ff"/><circle cx="160" cy="125" r="75" fill="#ffd23f"/>'
        '<path d="M85 125 A75 75 0 0 1 235 125 Z" fill="#e63946"/><rect x="85" y="118" width="150" height="14" fill="#fff"/>'
        '<circle cx="160" cy="125" r="75" fill="none" stroke="#333" stroke-width="4"/>',
        "zmeu": sky + '<polygon points="160,20 230,100 160,190 90,100" fill="#f77f00"/><polygon points="160,20 230,100 160,100" fill="#fcbf49"/>'
        '<polygon points="160,100 90,100 160,190" fill="#fcbf49"/><path d="M160 190 Q130 210 150 225 Q175 240 140 240" stroke="#333" stroke-width="3" fill="none"/>'
        '<g fill="#e63946"><polygon points="145,205 155,200 152,212"/><polygon points="148,228 158,224 154,236"/></g>',
    }
    return d[name]


def picture(name, x, y, w, h):
    scale = w / 320
    return (f'<g transform="translate({x},{y}) scale({scale})"><svg width="320" height="240" viewBox="0 0 320 240">'
            f'{motif(name)}</svg></g><rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" stroke="#ffffff"'
            f' stroke-width="8"/><rect x="{x - 4}" y="{y - 4}" width="{w + 8}" height="{h + 8}" fill="none"'
            f' stroke="#00000033" stroke-width="2"/>')


def text_lines(x, y, w, n):
    out = ""
    for i in range(n):
        lw = w if i % 3 != 2 else w * 0.6
        out += f'<rect x="{x}" y="{y + i * 26}" width="{lw:.0f}" height="10" rx="5" fill="#00000026"/>'
    return out


def read_rows(tsv):
    rows = []
    with open(tsv, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            left, right, chapter, pics = line.split("\t")
            rows.append((int(left), int(right), int(chapter), pics.split(",")))
    return rows


def chapter_names(product_json, lang):
    """Chapter titles from the product file when it names them ("title_en" for English, falling
    back to the Romanian title), else none."""
    keys = ("name", "Name", "title", "Title")
    if lang != "ro":
        keys = tuple(k + "_" + lang for k in keys) + keys
    names = {}
    try:
        with open(product_json, encoding="utf-8") as f:
            chapters = json.load(f).get("chapters", [])
        for i, c in enumerate(chapters if isinstance(chapters, list) else []):
            if isinstance(c, dict):
                for key in keys:
                    if isinstance(c.get(key), str) and c[key].strip():
                        names[i + 1] = c[key].strip()
                        break
    except (OSError, ValueError):
        pass
    return names


def page_svg(page, chapter, opens_chapter, pics, names, rows, words):
    paper, band = PAPER[chapter], BAND[chapter]
    out = [f'<rect width="{PAGE}" height="{PAGE}" fill="{paper}"/>']
    title = names.get(chapter, "")
    if page == rows[0][0] and pics == ["-", "-"]:
        out.append(f'<text x="350" y="110" font-family="Liberation Sans" font-weight="bold" font-size="64"'
                   f' text-anchor="middle" fill="#5a4a3a">{words["contents"]}</text>')
        y = 200
        for left, _, ch, _ in rows:
            if ch:
                out.append(f'<rect x="60" y="{y - 40}" width="580" height="60" rx="14" fill="{BAND[ch]}"/>'
                           f'<text x="85" y="{y}" font-family="Liberation Sans" font-size="34" font-weight="bold" fill="#fff">'
                           f'{words["chapter"]} {ch}</text><text x="330" y="{y}" font-family="Liberation Sans" font-size="28" fill="#fff">'
                           f'{esc(names.get(ch, ""))}</text><text x="615" y="{y}" font-family="Liberation Sans"'
                           f' font-size="34" font-weight="bold" text-anchor="end" fill="#fff">{left}</text>')
                y += 100
    else:
        if opens_chapter:
            out.append(f'<rect width="{PAGE}" height="86" fill="{band}"/><text x="30" y="58" font-family="Liberation Sans"'
                       f' font-weight="bold" font-size="46" fill="#fff">{words["chapter"]} {chapter}</text>'
                       f'<text x="670" y="56" font-family="Liberation Sans" font-size="30" text-anchor="end" fill="#fff">'
                       f'{esc(title)}</text>')
        else:
            out.append(f'<rect width="{PAGE}" height="44" fill="{band}"/>')
            if chapter:
                running = f'{words["chapter"]} {chapter}' + (f" · {title}" if title else "")
                out.append(f'<text x="30" y="31" font-family="Liberation Sans" font-size="24" fill="#fff">'
                           f'{esc(running)}</text>')
            else:
                out.append('<text x="30" y="31" font-family="Liberation Sans" font-size="24" fill="#fff">'
                           f'{esc(words["magazine"])}</text>')
        for n, name in enumerate(pics):
            if name == "-":
                continue
            x, y, w, h = PICTURE_BOXES[n]
            out.append(picture(name, x, y, w, h))
            tx = 370 if n == 0 else 40
            out.append(f'<text x="{tx}" y="{y + 40}" font-family="Liberation Sans" font-weight="bold" font-size="34"'
                       f' fill="#4a3f35">{esc(words["captions"][name])}</text>')
            out.append(text_lines(tx, y + 70, 290, 5))
    out.append(f'<circle cx="350" cy="655" r="30" fill="{band}"/><text x="350" y="667" font-family="Liberation Sans"'
               f' font-weight="bold" font-size="32" text-anchor="middle" fill="#fff">{page}</text>')
    return "".join(out)


def detail_svg(name, chapter, words):
    w, h = 704, 528
    x, y = (DETAIL_W - w) // 2, 16
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{DETAIL_W}" height="{DETAIL_H}">'
            f'<rect width="{DETAIL_W}" height="{DETAIL_H}" fill="{BAND[chapter]}"/>'
            f'<g transform="translate({x},{y}) scale({w / 320})"><svg width="320" height="240" viewBox="0 0 320 240">'
            f'{motif(name)}</svg></g><text x="400" y="582" font-family="Liberation Sans" font-weight="bold"'
            f' font-size="40" text-anchor="middle" fill="#fff">{esc(words["captions"][name])}</text></svg>')


def to_png(svg, out, width, height):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        tmp = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", out + ".tmp", tmp], check=True)
        os.replace(out + ".tmp", out)
    finally:
        os.unlink(tmp)


def world_rect(page_index, box):
    """A page box in world units: (x, y of the lower edge, width, height), the spread centred on x = 0."""
    x, y, w, h = box
    left = -PAGE / PPU + page_index * PAGE / PPU + x / PPU
    top = SPREAD_Y + PAGE / PPU / 2 - y / PPU
    return round(left, 3), round(top - h / PPU, 3), w / PPU, h / PPU


def main():
    out_dir, tsv, product, left = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    lang = sys.argv[5] if len(sys.argv) > 5 else "ro"
    if lang not in WORDS:
        sys.exit(f"make_spread.py: no page words for the language {lang!r}")
    words = WORDS[lang]
    pages_dir = out_dir if lang == "ro" else os.path.join(out_dir, lang)
    rows = read_rows(tsv)
    names = chapter_names(product, lang)
    row = next(r for r in rows if r[0] == left)
    _, right, opens, pics = row

    def chapter_of(page):
        """The chapter whose opening is the nearest at or before `page` (0 before the first)."""
        opened = [ch for l, _, ch, _ in rows if ch and l <= page]
        return opened[-1] if opened else 0

    pages = [(left, pics[0:2]), (right, pics[2:4])]
    body = []
    areas = []
    for i, (page, page_pics) in enumerate(pages):
        chapter = chapter_of(page)
        body.append(f'<g transform="translate({i * PAGE},0)">'
                    f'{page_svg(page, chapter, opens and i == 0, page_pics, names, rows, words)}</g>')
        for n, name in enumerate(page_pics):
            if name == "-":
                continue
            metadata = f"{page}_{n + 1}"
            to_png(detail_svg(name, chapter, words), os.path.join(pages_dir, metadata + ".png"), DETAIL_W, DETAIL_H)
            x, y, w, h = world_rect(i, PICTURE_BOXES[n])
            areas.append({"Rect": {"x": x, "y": y, "width": w, "height": h,
                                   "position": {"x": round(x + w / 2, 3), "y": round(y + h / 2, 3), "z": 0}},
                          "Metadata": metadata})
    body.append(f'<rect x="{PAGE - 3}" width="6" height="{PAGE}" fill="#00000022"/>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{2 * PAGE}" height="{PAGE}">' + "".join(body) + "</svg>")
    to_png(svg, os.path.join(pages_dir, "spreads", f"{left}-{right}.png"), 2 * PAGE, PAGE)
    if lang != "ro":
        return

    area_file = os.path.join(out_dir, "Areas", f"Page{left}.json")
    os.makedirs(os.path.dirname(area_file), exist_ok=True)
    with open(area_file + ".tmp", "w", encoding="utf-8") as f:
        json.dump({"Areas": areas}, f, indent=2, ensure_ascii=False)
        f.write("\n")
    os.replace(area_file + ".tmp", area_file)


if __name__ == "__main__":
    main()

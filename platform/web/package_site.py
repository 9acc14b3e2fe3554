#!/usr/bin/env python3
"""Finishes the browser build after the program is linked.

Writes, into the site folder, the site's page (index.html) from PAGE, with
its scripts and styles in files of their own (page.js, page.css, ...): many
web hosts serve a Content-Security-Policy that refuses script and style
written inside a page, and the page must run under it; the web app manifest;
the service worker (whose cache name carries a hash of the site's files, so
that a new build replaces what an earlier visit cached, and which knows each
file's hash, so that it can keep what the page has just loaded instead of
fetching it again); and nusteligon.html: the page with the program's script
and WebAssembly inside it, which runs opened from disk with no server and
which the site's page links for download. A copy of nusteligon.html goes to
OUT_HTML too.

Usage: package_site.py PAGE SITE_DIR SINGLE_FILE_JS OUT_HTML
"""
import base64
import hashlib
import json
import pathlib
import re
import sys

NAME = "NUSTELIGON in lire ed euro"
SHORT_NAME = "NUSTELIGON"
THEME = "#000000"
# (file, size, purpose): a maskable icon has its drawing inside the circle a
# launcher may cut it to.
ICONS = [("icon-192.png", 192, "any"), ("icon-512.png", 512, "any"),
         ("icon-512-maskable.png", 512, "maskable")]
FAVICON = "favicon-32.png"
# The page with everything inside, offered by the site for download; kept by
# the service worker with the rest, so that «Scarica» works offline too. It
# costs the first visit its size again, but no waiting: the worker is
# registered only once the program shows its first frame.
ONE_FILE_PAGE = "nusteligon.html"
# The page's scripts, in their order, and its styles, out of the page.
PAGE_SCRIPTS = ["page.js", "page-2.js"]
PAGE_STYLE = "page.css"
# What the service worker keeps, in the order it fetches them. "./" is the
# start address a home-screen icon opens, the page itself; the worker answers
# for "index.html" with it too.
CACHED = ["./"] + PAGE_SCRIPTS + [PAGE_STYLE] + \
         ["nusteligon.js", "nusteligon.wasm", "manifest.webmanifest", FAVICON] + \
         [name for name, _, _ in ICONS] + [ONE_FILE_PAGE]
PAGE = "index.html"
INLINE_SCRIPT = re.compile(r"<script>\n(.*?)</script>", re.S)
INLINE_STYLE = re.compile(r"<style>\n(.*?)</style>", re.S)
STYLE_ATTRIBUTE = re.compile(r'<([a-z]+)([^<>]*?) style="([^"]*)"([^<>]*)>')


def site_file(site, name):
    return site / (PAGE if name == "./" else name)

SCRIPT_TAG = '<script src="nusteligon.js" async></script>'
SITE_ONLY = re.compile(r"[ \t]*<!-- site only -->.*?<!-- end of site only -->\n", re.S)


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def manifest():
    return json.dumps({
        "name": NAME,
        "short_name": SHORT_NAME,
        "lang": "it",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": THEME,
        "theme_color": THEME,
        "icons": [{"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": purpose}
                  for name, size, purpose in ICONS],
    }, indent=2) + "\n"


def service_worker(version, digests):
    files = json.dumps(digests, indent=2)
    return f"""// Keeps the site's files so that after one visit the program starts and
// runs with no network. The cache's name carries a hash of the files: a new
// build is a new service worker, which keeps its files and drops the caches
// of the builds before it.
'use strict';
const CACHE = 'nusteligon-{version}';
// Each file with the SHA-256 of this build's bytes of it.
const FILES = {files};
const PAGE = 'index.html';

async function sha256(bytes) {{
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}}

// What the page has just loaded is in the browser's own cache: kept from
// there when it is this build's, so that a first visit fetches each file
// once. A file not there yet is fetched through that cache, which hands
// over a copy the page is loading at that moment (its icon comes late)
// rather than fetching it a second time; one there that is another build's
// is fetched afresh (an engine that cannot check what it is given fetches
// everything afresh). A file the server gives that is not this build's
// either (a build published meanwhile) fails the install: the next update
// check brings it.
async function fromBrowserCache(url) {{
  try {{
    return await fetch(new Request(url, {{ cache: 'only-if-cached', mode: 'same-origin' }}));
  }} catch (e) {{
    return null;
  }}
}}

async function keep(cache, name, digest) {{
  const checked = !!(self.crypto && crypto.subtle);
  const ours = async (response) => !!response && response.ok &&
    (!checked || await sha256(await response.clone().arrayBuffer()) === digest);
  const tries = checked ? (name === './' ? ['./', PAGE] : [name]) : [];
  for (const url of tries) {{
    const response = await fromBrowserCache(url);
    if (await ours(response)) return cache.put(name, response);
  }}
  if (checked) {{
    const response = await fetch(new Request(name, {{ cache: 'default' }}));
    if (await ours(response)) return cache.put(name, response);
  }}
  const response = await fetch(new Request(name, {{ cache: 'reload' }}));
  if (!response.ok) throw new Error(`${{name}}: HTTP ${{response.status}}`);
  if (!await ours(response)) throw new Error(`${{name}} is not this build's`);
  return cache.put(name, response);
}}

self.addEventListener('install', (event) => {{
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(Object.entries(FILES).map(([name, digest]) => keep(cache, name, digest))))
    .then(() => self.skipWaiting()));
}});

self.addEventListener('activate', (event) => {{
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((n) => n.startsWith('nusteligon-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
}});

// The kept copy first; anything not kept goes to the network as usual. The
// page is kept as the start address and answers for its own name too.
self.addEventListener('fetch', (event) => {{
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  url.search = '';
  const kept = url.href === new URL(PAGE, self.registration.scope).href
    ? self.registration.scope : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(kept, {{ ignoreSearch: true }}))
    .then((found) => found || fetch(request)));
}});
"""


def site_page(page):
    """The page, its scripts and its style sheet, none of them inside it."""
    scripts = INLINE_SCRIPT.findall(page)
    if len(scripts) != len(PAGE_SCRIPTS):
        sys.exit(f"package_site.py: the page has {len(scripts)} scripts, not {len(PAGE_SCRIPTS)}")
    names = iter(PAGE_SCRIPTS)
    page = INLINE_SCRIPT.sub(lambda m: f'<script src="{next(names)}"></script>', page)
    styles = INLINE_STYLE.findall(page)
    if len(styles) != 1:
        sys.exit(f"package_site.py: the page has {len(styles)} style elements, not 1")
    page = INLINE_STYLE.sub(f'<link rel="stylesheet" href="{PAGE_STYLE}">', page)
    # An element's own style becomes a class of its own: important, since
    # the attribute it stands for came before every rule of the sheet.
    rules = []

    def own_class(m):
        tag, before, declarations, after = m.groups()
        name = f"page-style-{len(rules) + 1}"
        body = "; ".join(d.strip() + " !important" for d in declarations.split(";") if d.strip())
        rules.append(f".{name} {{ {body}; }}\n")
        attributes = before + after
        if ' class="' in attributes:
            attributes = attributes.replace(' class="', f' class="{name} ', 1)
        else:
            attributes = f' class="{name}"' + attributes
        return f"<{tag}{attributes}>"

    page = STYLE_ATTRIBUTE.sub(own_class, page)
    if re.search(r"\sstyle=", page):
        sys.exit("package_site.py: a style attribute is left in the page")
    return page, scripts, styles[0] + "".join(rules)


def single_file(page, script, favicon):
    if SCRIPT_TAG not in page:
        sys.exit(f"package_site.py: the page has no {SCRIPT_TAG}")
    # The script goes inside a <script> element: it must not close it early.
    if re.search(r"</script", script, re.I):
        sys.exit("package_site.py: the program's script contains </script")
    if "var SINGLE_FILE = false;" not in page:
        sys.exit("package_site.py: the page has no SINGLE_FILE switch")
    page = SITE_ONLY.sub("", page).replace("var SINGLE_FILE = false;", "var SINGLE_FILE = true;")
    icon = "data:image/png;base64," + base64.b64encode(favicon).decode("ascii")
    page = page.replace(f'href="{FAVICON}"', f'href="{icon}"')
    return page.replace(SCRIPT_TAG, "<script>\n" + script + "\n</script>")


def main():
    source, site, single_js, out_html = (pathlib.Path(a) for a in sys.argv[1:5])
    page = source.read_text(encoding="utf-8")
    split, scripts, style = site_page(page)
    write_if_changed(site / PAGE, split)
    for name, script in zip(PAGE_SCRIPTS, scripts):
        write_if_changed(site / name, script)
    write_if_changed(site / PAGE_STYLE, style)
    write_if_changed(site / "manifest.webmanifest", manifest())
    script = single_js.read_text(encoding="utf-8")
    single = single_file(page, script, (site / FAVICON).read_bytes())
    write_if_changed(site / ONE_FILE_PAGE, single)
    write_if_changed(out_html, single)
    digest = hashlib.sha256()
    digests = {}
    for name in CACHED:
        data = site_file(site, name).read_bytes()
        digest.update(name.encode() + b"\0" + data)
        digests[name] = hashlib.sha256(data).hexdigest()
    write_if_changed(site / "sw.js", service_worker(digest.hexdigest()[:16], digests))


if __name__ == "__main__":
    main()

"""Lists every picture under content/pictures with its pixel size and the objects that show it
(with their world size), and every picture a scene names that does not exist.

  python3 tools/art/inventory.py [CONTENT_DIR]
"""
import json, os, glob, subprocess, collections, sys
C = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')
uses = collections.defaultdict(list)
def mat_tex(path):
    try:
        return json.load(open(os.path.join(C, path))).get('texture')
    except Exception as e:
        return None
def walk(o, scale, where):
    s = o.get('scale', [1,1,1])
    sc = [scale[i]*s[i] for i in range(3)]
    for comp in o.get('components', []):
        if comp.get('type') == 'Renderer':
            ms = comp.get('meshSize', [1,1,1])
            tex = comp.get('texture')
            if not tex and comp.get('material'): tex = mat_tex(comp['material'])
            if tex:
                uses[tex].append((where + '/' + o.get('name','?'), round(sc[0]*ms[0],3), round(sc[1]*ms[1],3), comp.get('mesh','quad')))
        for k, v in comp.items():
            vals = v if isinstance(v, list) else [v]
            for x in vals:
                if isinstance(x, str) and x.endswith('.png') and k != 'texture':
                    uses[x].append((where + '/' + o.get('name','?') + '.' + k, None, None, 'field'))
                if isinstance(x, str) and x.startswith('materials/') and k != 'material':
                    t = mat_tex(x)
                    if t: uses[t].append((where + '/' + o.get('name','?') + '.' + k, round(sc[0],3), round(sc[1],3), 'matfield'))
    for ch in o.get('children', []):
        walk(ch, sc, where + '/' + o.get('name','?'))
for f in glob.glob(C + '/scenes/**/*.json', recursive=True):
    d = json.load(open(f))
    for o in d.get('objects', []): walk(o, [1,1,1], os.path.relpath(f, C))
for f in glob.glob(C + '/templates/**/*.json', recursive=True):
    d = json.load(open(f))
    walk(d, [1,1,1], os.path.relpath(f, C))
pics = sorted(glob.glob(C + '/pictures/**/*.png', recursive=True))
for p in pics:
    rel = os.path.relpath(p, C)
    size = subprocess.run(['identify', '-format', '%wx%h', p], capture_output=True, text=True).stdout
    u = uses.get(rel, [])
    print(f"{rel} {size}")
    for x in u[:4]: print("    ", x)
    if not u: print("     (unused?)")
for t in uses:
    if not os.path.exists(os.path.join(C, t)): print("MISSING", t)

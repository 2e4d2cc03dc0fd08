/*
 * Holds each word list as a function-local static, built on the first call and returned by
 * reference. C++ runs that first initialisation once even under concurrent calls, and the object
 * lives until program exit. That lifetime is what lets Vocabulario keep only a reference to a
 * list. Position in a list is its rank, so moving an entry changes how often it is drawn. Every
 * list here is non-empty, which Zipf's clamp to the last index requires.
 */
#include "vocabulario.h"

namespace kalmoro::gerador {

// Some words sit at two ranks: "desenvolvimento" at index 5 and again far below, and "métodos",
// "redes" and "família" likewise. A pick returns the stored string, so such a word's share is the
// sum of both ranks' weights. With exponent 1, index 0 weighs twice index 1 and ten times index 9.
const std::vector<std::string>& PalavrasTitulo() {
  static const std::vector<std::string> v = {
      "história", "brasil", "educação", "sociedade", "política", "desenvolvimento", "análise", "estudo",
      "gestão", "saúde", "direito", "teoria", "prática", "introdução", "sistemas", "economia", "cultura",
      "ciência", "processo", "pesquisa", "brasileira", "social", "pública", "nacional", "formação",
      "literatura", "ensino", "métodos", "modelos", "crítica", "administração", "engenharia", "ambiente",
      "tecnologia", "informação", "comunicação", "linguagem", "filosofia", "psicologia", "medicina",
      "matemática", "física", "química", "biologia", "geografia", "arquitetura", "arte", "música",
      "memória", "identidade", "trabalho", "empresa", "mercado", "estado", "cidade", "território",
      "natureza", "água", "energia", "agricultura", "indústria", "comércio", "finanças", "contabilidade",
      "estatística", "planejamento", "avaliação", "qualidade", "inovação", "conhecimento", "aprendizagem",
      "escola", "universidade", "professores", "alunos", "infância", "juventude", "família", "mulheres",
      "gênero", "raça", "trabalhadores", "movimentos", "democracia", "constituição", "justiça", "cidadania",
      "direitos", "humanos", "violência", "segurança", "fronteiras", "migrações", "populações", "indígenas",
      "colonial", "imperial", "republicana", "contemporânea", "moderna", "clássica", "antiga", "medieval",
      "regional", "urbana", "rural", "amazônia", "nordeste", "sertão", "litoral", "paisagem", "clima",
      "florestas", "rios", "oceanos", "biodiversidade", "ecologia", "sustentabilidade", "recursos",
      "hídricos", "solos", "minerais", "petróleo", "transportes", "redes", "computação", "algoritmos",
      "dados", "programação", "software", "internet", "digital", "mídia", "jornalismo", "cinema", "teatro",
      "dança", "pintura", "poesia", "romance", "contos", "crônicas", "ensaios", "cartas", "diários",
      "viagens", "narrativas", "discursos", "imagens", "representações", "símbolos", "religião", "fé",
      "igreja", "ética", "moral", "valores", "razão", "verdade", "linguística", "gramática", "tradução",
      "leitura", "escrita", "bibliotecas", "arquivos", "museus", "patrimônio", "documentos", "fontes",
      "métodos", "técnicas", "instrumentos", "experiências", "perspectivas", "desafios", "tendências",
      "fundamentos", "princípios", "conceitos", "problemas", "soluções", "aplicações", "casos", "exercícios",
      "manual", "guia", "dicionário", "enciclopédia", "atlas", "coletânea", "antologia", "compêndio",
      "reflexões", "diálogos", "olhares", "caminhos", "horizontes", "rumos", "trajetórias", "origens",
      "transformações", "mudanças", "crises", "conflitos", "revoluções", "reformas", "políticas",
      "programas", "projetos", "redes", "instituições", "organizações", "cooperativas", "sindicatos",
      "partidos", "eleições", "governo", "municípios", "federalismo", "orçamento", "tributos", "impostos",
      "crédito", "bancos", "moeda", "inflação", "emprego", "renda", "pobreza", "desigualdade",
      "alimentação", "nutrição", "doenças", "epidemias", "vacinas", "hospitais", "enfermagem",
      "odontologia", "farmacologia", "anatomia", "fisiologia", "genética", "evolução", "células",
      "microbiologia", "imunologia", "neurociência", "cérebro", "mente", "comportamento", "emoções",
      "desenvolvimento", "envelhecimento", "esporte", "corpo", "lazer", "turismo", "hotelaria",
      "gastronomia", "moda", "design", "publicidade", "marketing", "vendas", "logística", "produção",
      "operações", "estratégia", "liderança", "pessoas", "carreira", "competências", "negociação",
      "contratos", "obrigações", "propriedade", "família", "sucessões", "penal", "processual", "civil",
      "tributário", "trabalhista", "ambiental", "internacional", "comparado", "jurisprudência",
      "legislação", "doutrina", "concreto", "estruturas", "materiais", "mecânica", "fluidos", "calor",
      "eletricidade", "circuitos", "sinais", "controle", "automação", "robótica", "máquinas", "motores",
      "aeronaves", "navios", "estradas", "pontes", "edifícios", "saneamento", "resíduos", "reciclagem"};
  return v;
}

// Eighteen entries. Drawn with exponent 1, each weight 1/(i + 1) is divided by their sum of about
// 3.495, so "de" comes up about 28.6 % of the time and the last entry, "à", about 1.6 %. "a", "o"
// and "à" are distinct strings and are ranked separately.
const std::vector<std::string>& Conectivos() {
  static const std::vector<std::string> v = {"de", "e", "da", "do", "para", "na", "no", "em", "a", "o",
                                             "das", "dos", "com", "sobre", "entre", "uma", "um", "à"};
  return v;
}

// Sixty-nine given names, masculine and feminine mixed in a single ranking. With exponent 1 the
// weights sum to about 4.82, so index 0 takes about 21 % of draws and index 68 about 0.3 %.
const std::vector<std::string>& Prenomes() {
  static const std::vector<std::string> v = {
      "Maria", "José", "Ana", "João", "Antônio", "Francisco", "Carlos", "Paulo", "Pedro", "Lucas", "Luiz",
      "Marcos", "Luís", "Gabriel", "Rafael", "Daniel", "Marcelo", "Bruno", "Eduardo", "Felipe", "Raimundo",
      "Rodrigo", "Manoel", "Mateus", "André", "Fernando", "Fábio", "Leonardo", "Gustavo", "Guilherme",
      "Juliana", "Márcia", "Fernanda", "Patrícia", "Aline", "Sandra", "Camila", "Amanda", "Bruna", "Jéssica",
      "Letícia", "Júlia", "Luciana", "Vanessa", "Mariana", "Gabriela", "Vera", "Vitória", "Larissa",
      "Cláudia", "Beatriz", "Luana", "Rita", "Sônia", "Renata", "Eliane", "Josefa", "Adriana", "Cecília",
      "Heloísa", "Inês", "Joaquim", "Sérgio", "Vinícius", "Otávio", "Álvaro", "Érico", "Graça", "Lúcia"};
  return v;
}

// Seventy-three single-word surnames. With exponent 1 the weights sum to about 4.87, giving index
// 0 about 20.5 % of draws and index 1 half that.
const std::vector<std::string>& Sobrenomes() {
  static const std::vector<std::string> v = {
      "Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima", "Gomes",
      "Costa", "Ribeiro", "Martins", "Carvalho", "Almeida", "Lopes", "Soares", "Fernandes", "Vieira",
      "Barbosa", "Rocha", "Dias", "Nascimento", "Andrade", "Moreira", "Nunes", "Marques", "Machado",
      "Mendes", "Freitas", "Cardoso", "Ramos", "Gonçalves", "Santana", "Teixeira", "Araújo", "Pinto",
      "Correia", "Cavalcanti", "Monteiro", "Moura", "Azevedo", "Campos", "Castro", "Barros", "Cunha",
      "Reis", "Duarte", "Brandão", "Magalhães", "Figueiredo", "Macedo", "Queiroz", "Assunção", "Conceição",
      "Falcão", "Guimarães", "Leão", "Loureiro", "Mesquita", "Pacheco", "Quintana", "Sampaio", "Tavares",
      "Valadares", "Xavier", "Siqueira", "Bastos", "Prado", "Coutinho", "Holanda", "Aragão", "Brito"};
  return v;
}

// Seventy-four headings, many of several words. Each entry is one string, so a pick yields a whole
// heading such as "Direito civil" rather than a word of it. Unlike PalavrasTitulo they start with
// a capital, and they are returned exactly as stored.
const std::vector<std::string>& Assuntos() {
  static const std::vector<std::string> v = {
      "Educação", "História do Brasil", "Literatura brasileira", "Administração pública", "Direito civil",
      "Saúde pública", "Economia", "Sociologia", "Política e governo", "Meio ambiente", "Engenharia civil",
      "Ciência da computação", "Psicologia", "Filosofia", "Linguística", "Matemática", "Física", "Química",
      "Biologia", "Geografia", "Antropologia", "Arquitetura", "Artes", "Música", "Comunicação social",
      "Jornalismo", "Direito constitucional", "Direito penal", "Contabilidade", "Estatística", "Medicina",
      "Enfermagem", "Nutrição", "Agronomia", "Ecologia", "Recursos hídricos", "Energia", "Urbanismo",
      "Religião", "Ética", "Teoria literária", "Poesia brasileira", "Romance brasileiro",
      "Ensino fundamental", "Ensino superior", "Formação de professores", "Bibliotecas", "Arquivologia",
      "Museologia", "Turismo", "Gestão de pessoas", "Marketing", "Finanças", "Logística", "Inovação",
      "Tecnologia da informação", "Redes de computadores", "Banco de dados", "Inteligência artificial",
      "Robótica", "Automação industrial", "Materiais", "Mecânica dos fluidos", "Saneamento",
      "Desenvolvimento sustentável", "Povos indígenas", "Escravidão", "Imigração", "Urbanização",
      "Movimentos sociais", "Direitos humanos", "Relações internacionais", "Trabalho", "Sindicalismo"};
  return v;
}

// Thirteen entries. Besides topical terms the list holds a place and two centuries in Roman
// numerals. "Filosofia" also appears in Assuntos, so the same string can be drawn from both lists.
const std::vector<std::string>& Subdivisoes() {
  static const std::vector<std::string> v = {"História", "Estudo e ensino", "Aspectos sociais", "Legislação",
                                             "Pesquisa", "Métodos", "Brasil", "Século XX", "Século XIX",
                                             "Filosofia", "Aspectos econômicos", "Congressos", "Manuais"};
  return v;
}

// Thirty place names, the last two outside Brazil; as the lowest ranks they are the rarest picks.
// "Vitória" also appears in Prenomes, so an equal string does not show which list produced it.
const std::vector<std::string>& Cidades() {
  static const std::vector<std::string> v = {
      "São Paulo", "Rio de Janeiro", "Belo Horizonte", "Porto Alegre", "Curitiba", "Brasília", "Salvador",
      "Recife", "Fortaleza", "Campinas", "Florianópolis", "Belém", "Manaus", "Goiânia", "Vitória", "Natal",
      "João Pessoa", "Maceió", "Teresina", "São Luís", "Niterói", "Petrópolis", "Juiz de Fora", "Londrina",
      "Ribeirão Preto", "Santos", "Uberlândia", "Pelotas", "Lisboa", "Coimbra"};
  return v;
}

// Forty publisher names. Several span more than one word, and each is stored as a single entry.
const std::vector<std::string>& NomesEditoras() {
  static const std::vector<std::string> v = {
      "Atlas", "Saraiva", "Vozes", "Cortez", "Companhia das Letras", "Record", "Ática", "Scipione",
      "Moderna", "Paz e Terra", "Contexto", "Autêntica", "Edusp", "Editora UFMG", "Editora Unesp",
      "Editora Fiocruz", "Blucher", "LTC", "Elsevier", "Manole", "Artmed", "Forense", "Revista dos Tribunais",
      "Zahar", "Perspectiva", "Martins Fontes", "Rocco", "Objetiva", "Globo", "Boitempo", "Penso", "Senac",
      "Loyola", "Paulus", "Hucitec", "Annablume", "Alameda", "Intermeios", "Letramento", "Mercado de Letras"};
  return v;
}

// Fifteen corporate names, spelled out in full with no abbreviations, so each is a long multi-word
// string; their order sets their ranks as in the other lists.
const std::vector<std::string>& Instituicoes() {
  static const std::vector<std::string> v = {
      "Universidade de São Paulo", "Universidade Federal de Minas Gerais", "Fundação Getulio Vargas",
      "Instituto Brasileiro de Geografia e Estatística", "Ministério da Educação", "Ministério da Saúde",
      "Instituto de Pesquisa Econômica Aplicada", "Academia Brasileira de Letras", "Fundação Oswaldo Cruz",
      "Empresa Brasileira de Pesquisa Agropecuária", "Conselho Nacional de Justiça", "Senado Federal",
      "Câmara dos Deputados", "Banco Central do Brasil", "Universidade Estadual de Campinas"};
  return v;
}

// Twelve series titles, each stored whole like the other multi-word lists. Being short, the list
// spreads draws less evenly: with exponent 1, index 0 takes about 32 % of draws.
const std::vector<std::string>& NomesSeries() {
  static const std::vector<std::string> v = {
      "Coleção Primeiros Passos", "Biblioteca Básica", "Série Didática", "Coleção Estudos Brasileiros",
      "Textos Universitários", "Série Manuais", "Coleção Debates", "Cadernos de Pesquisa",
      "Série Documentos", "Coleção Saberes", "Biblioteca de Ciências Sociais", "Série Engenharia"};
  return v;
}

}  // namespace kalmoro::gerador
